#pragma once
// Every run ends with the command "MainWindow System Stop", and an engine's
// "Stop" event sends the same command; the window answers each one later,
// on its own thread, with OrvaneProject::stop. The command text names no
// run, so by the time the answer comes a newer run may have started. The
// ledger remembers which run sent each command still unanswered, so that
// the answer to an old run's command leaves the newer run going.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

class RunLedger {
public:
    // Numbers a new run; runs are numbered from 1 in start order.
    std::uint64_t begin();
    // The number of the latest run; 0 before the first.
    std::uint64_t current();

    // A stop command was sent on behalf of that run.
    void sent(std::uint64_t run);
    // That command reached no receiver, so no answer will come for it.
    void withdraw(std::uint64_t run);

    // Books one stop request as the answer to the oldest unanswered command.
    // True when that command came from a run older than the current one:
    // the request is spent on it and must not touch the current run.
    bool answersEarlierRun();
    // How many sent commands wait for their answer.
    std::size_t unanswered();

private:
    std::mutex _lock;
    std::uint64_t _current = 0;
    std::deque<std::uint64_t> _unanswered;  // senders, in sending order
};
