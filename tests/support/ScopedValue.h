#pragma once
// Gives a process-wide value (a setting of the process-wide store, a global)
// another value for one scope and puts the old one back at its end, so the
// next case of the same test program meets the value it would meet alone.

#include <utility>

namespace orvane::test {

template <typename T>
class ScopedValue {
public:
    ScopedValue(T& slot, T value) : slot_(slot), old_(std::exchange(slot, std::move(value))) {}
    ~ScopedValue() { slot_ = std::move(old_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

    // A later value within the same scope; the old one still comes back.
    void set(T value) { slot_ = std::move(value); }

private:
    T& slot_;
    T old_;
};

}  // namespace orvane::test
