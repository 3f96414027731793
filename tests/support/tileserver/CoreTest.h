#pragma once
// The application object of a test process without widgets, and a wait that
// keeps its event loop running (network replies and queued signals need it).

#include <functional>

class QCoreApplication;

namespace orvane::test {

// Made on first use and kept for the life of the process.
QCoreApplication& coreApp();

// Runs events until the condition holds or the deadline passes; true when it
// holds. The deadline is generous on purpose: a loaded machine is slow, and
// a met condition returns at once.
bool runEventsUntil(const std::function<bool()>& condition, int deadlineMs = 30000);

}  // namespace orvane::test
