/*
 * take needs a receiver that tests true: with a null handle both pointers are null and the
 * fallback dereferences one.
 */
#include "project/project/ResultHandle.h"

ResultHandle::~ResultHandle() = default;

ResultReceiver::ResultReceiver(Tarnel::GObjectHandle* handle)
    : handle_(handle), typed_(dynamic_cast<ResultHandle*>(handle))
{
}

void ResultReceiver::take(const ProjectResult& result) const
{
    if (typed_)
        typed_->handleResult(result);
    else
        handle_->handle(result.object());
}
