#include "framework/util/Backoff.h"

#include <gtest/gtest.h>

#include <climits>

using std::chrono::milliseconds;

// The pause doubles from the first one with each failure in a row and stops
// at the ceiling, however many failures came: no count wraps it round.
TEST(Backoff, DoublesUpToItsCeilingAndNeverPassesIt)
{
    struct Case {
        long long first, ceiling, failures, pause;
    };
    const Case cases[] = {
        {100, 16000, 0, 100},          {100, 16000, 1, 100},         {100, 16000, 2, 200},
        {100, 16000, 8, 12800},        {100, 16000, 9, 16000},       {100, 16000, 10, 16000},
        {100, 16000, 1000, 16000},     {100, 16000, INT_MAX, 16000}, {100, 16000, LLONG_MAX, 16000},
        {100, 3000, 5, 1600},          {100, 3000, 6, 3000},         {100, 3000, INT_MAX, 3000},
        {0, 50, INT_MAX, 50},
    };
    for (const Case& c : cases) {
        const Tarnel::Backoff backoff(milliseconds(c.first), milliseconds(c.ceiling));
        EXPECT_EQ(backoff.pause(c.failures), milliseconds(c.pause))
            << c.first << " to " << c.ceiling << " ms after " << c.failures << " failures";
    }
}
