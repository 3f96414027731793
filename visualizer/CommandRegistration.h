#pragma once
// A text command whose object dies before the process ends. The command
// table keeps a plain object pointer and may hand it to a callback on any
// thread, at any time; this registration takes the callback out of the
// table when it ends, and a callback that started before that finishes
// before the object goes, so no call reaches a dead object.

#include "framework/commands/Commands.h"

#include <string>

class CommandRegistration {
public:
    CommandRegistration(std::string command, Tarnel::CommandFunction function, void* object);
    ~CommandRegistration();

    CommandRegistration(const CommandRegistration&) = delete;
    CommandRegistration& operator=(const CommandRegistration&) = delete;

    // Held by the callback for the length of its call: true while the
    // object's registration lives, and the registration cannot end while a
    // call holds it. The callback must not wait for the GUI thread.
    class Call {
    public:
        explicit Call(void* object);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

        explicit operator bool() const { return live_; }

    private:
        bool live_;
    };

private:
    const std::string command_;
    const Tarnel::CommandFunction function_;
    void* const object_;
};
