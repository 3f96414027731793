#pragma once
// Gives a name of a configuration store (the process-wide one above all) a
// text for one scope; at its end the name's earlier text comes back, or the
// name loses its text when it had none. The next case of the same test
// program meets the store it would meet alone.

#include "framework/config/Config.h"

#include <optional>
#include <string>
#include <utility>

namespace orvane::test {

class ScopedText {
public:
    ScopedText(Tarnel::Config& store, std::string name, const std::string& text)
        : store_(store), name_(std::move(name)), old_(store_.Text(name_))
    {
        store_.Insert(name_, text);
    }
    ~ScopedText()
    {
        if (old_)
            store_.Insert(name_, *old_);
        else
            store_.Erase(name_);
    }
    ScopedText(const ScopedText&) = delete;
    ScopedText& operator=(const ScopedText&) = delete;

private:
    Tarnel::Config& store_;
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace orvane::test
