#include "project/project/RunLedger.h"

#include <gtest/gtest.h>

TEST(RunLedgerTest, AnswersToOldRunsAreSpentWithoutTouchingTheCurrentRun)
{
    RunLedger ledger;
    EXPECT_FALSE(ledger.answersEarlierRun()) << "a stop with nothing sent stops the run";
    ledger.begin();
    ledger.sent(1);  // run 1 ended by itself
    EXPECT_FALSE(ledger.answersEarlierRun());
    ledger.sent(1);  // run 1 stopped by a newer start
    ledger.begin();
    ledger.sent(1);  // a late "Stop" of run 1's engine
    EXPECT_TRUE(ledger.answersEarlierRun());
    EXPECT_TRUE(ledger.answersEarlierRun());
    EXPECT_FALSE(ledger.answersEarlierRun()) << "the user's own stop ends run 2";
    EXPECT_EQ(ledger.current(), 2u);
}
