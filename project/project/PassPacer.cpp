#include "project/project/PassPacer.h"

#include <thread>

PassPacer::PassPacer(Clock::duration passTime, SleepUntil sleepUntil)
    : passTime_(passTime), sleepUntil_(std::move(sleepUntil)), previous_(Clock::now())
{
}

PassPacer::SleepUntil PassPacer::defaultSleep()
{
    return [](Clock::time_point due) { std::this_thread::sleep_until(due); };
}

void PassPacer::waitForPass()
{
    const Clock::time_point due = previous_ + passTime_;
    if (Clock::now() < due)
        sleepUntil_(due);
    // Read after the sleep: a sleep may end late, and the pass begins only
    // now.
    previous_ = Clock::now();
}
