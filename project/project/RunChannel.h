#pragma once
// The result handler one run's engine instance is given. An engine outlives
// its run (the project keeps it until the next run), so its late events
// must be told apart from those of the run now going.

#include "framework/core/GObjectHandle.h"

#include <cstdint>

class OrvaneProject;

class RunChannel : public Tarnel::GObjectHandle {
public:
    RunChannel(OrvaneProject& project, std::uint64_t run) : project_(project), run_(run) {}
    ~RunChannel() override;

    void handle(const SPtr<Tarnel::GObject>& object) override;

private:
    OrvaneProject& project_;
    const std::uint64_t run_;
};
