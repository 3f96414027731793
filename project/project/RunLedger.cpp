/*
 * Pairs stop answers with their senders by order alone: sent queues a run number and
 * answersEarlierRun takes the front one, so answers must come in sending order.
 */
#include "project/project/RunLedger.h"

#include <algorithm>
#include <iterator>

std::uint64_t RunLedger::begin()
{
    std::lock_guard<std::mutex> lock(_lock);
    return ++_current;
}

std::uint64_t RunLedger::current()
{
    std::lock_guard<std::mutex> lock(_lock);
    return _current;
}

void RunLedger::sent(std::uint64_t run)
{
    std::lock_guard<std::mutex> lock(_lock);
    _unanswered.push_back(run);
}

void RunLedger::withdraw(std::uint64_t run)
{
    std::lock_guard<std::mutex> lock(_lock);
    // Searches from the back, so the newest of a run's commands goes; next(found).base() is the
    // forward iterator erase needs.
    const auto found = std::find(_unanswered.rbegin(), _unanswered.rend(), run);
    if (found != _unanswered.rend())
        _unanswered.erase(std::next(found).base());
}

bool RunLedger::answersEarlierRun()
{
    std::lock_guard<std::mutex> lock(_lock);
    if (_unanswered.empty())
        return false;
    // With 1 and 2 queued and run 2 current, the first answer gives true, the second false.
    const std::uint64_t sender = _unanswered.front();
    _unanswered.pop_front();
    return sender < _current;
}

std::size_t RunLedger::unanswered()
{
    std::lock_guard<std::mutex> lock(_lock);
    return _unanswered.size();
}
