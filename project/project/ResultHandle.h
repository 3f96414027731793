#pragma once
// The receiving end of a project's results. A receiver that is a
// ResultHandle takes each result as the project recognised it, so nothing
// recognises an object twice on its way to the window; any other receiver
// gets the plain object through handle.

#include "framework/core/GObjectHandle.h"
#include "project/project/ProjectResult.h"

class ResultHandle : public Tarnel::GObjectHandle {
public:
    ~ResultHandle() override;

    // Any thread, as handle. Objects that reach the receiver through handle
    // (from an engine it is the receiver of) it recognises with
    // ProjectResult::of and takes here too.
    virtual void handleResult(const ProjectResult& result) = 0;
};

// A project's hold on its receiver: recognises once, when the receiver is
// set, which way it takes results.
class ResultReceiver {
public:
    ResultReceiver() = default;
    explicit ResultReceiver(Tarnel::GObjectHandle* handle);

    explicit operator bool() const { return handle_ != nullptr; }
    void take(const ProjectResult& result) const;

private:
    Tarnel::GObjectHandle* handle_ = nullptr;
    ResultHandle* typed_ = nullptr;
};
