/*
 * Tests IntervalTimer against FakeTimers, whose advance fires periodic callbacks over simulated
 * milliseconds. start arms only a stopped timer with a nonzero interval. stop reports whether
 * anything was running. set_interval re-arms a running timer, stops it on zero, or starts a stored
 * callback. A refused system timer leaves the timer stopped.
 */
#include "platform/interval_timer.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

using namespace korvane;
using korvane::testing::FakeTimers;

namespace {

// Each test gets a timer attached to fresh fake timers before it runs; the two callbacks count
// separately, so a test can tell which one fired.
struct TimerFixture : ::testing::Test {
    FakeTimers timers;
    IntervalTimer timer;
    int ticks_a = 0, ticks_b = 0;
    TimerCallback a = [this] { ++ticks_a; };
    TimerCallback b = [this] { ++ticks_b; };
    void SetUp() override { timer.attach(timers); }
};

TEST_F(TimerFixture, StartRunsAtItsIntervalAndStopEndsIt) {
    EXPECT_TRUE(timer.start(100, a));
    // 350 ms at a 100 ms interval fires at 100, 200 and 300, so three ticks.
    timers.advance(350);
    EXPECT_EQ(ticks_a, 3);
    EXPECT_TRUE(timer.stop());
    timers.advance(500);
    EXPECT_EQ(ticks_a, 3);
    EXPECT_FALSE(timer.stop()) << "stopping a stopped timer reports false";
    EXPECT_FALSE(timer.has_callback());
}

TEST_F(TimerFixture, StartOnARunningTimerKeepsTheOldIntervalAndCallback) {
    ASSERT_TRUE(timer.start(100, a));
    EXPECT_FALSE(timer.start(50, b));
    EXPECT_EQ(timer.interval(), 100);
    timers.advance(200);
    EXPECT_EQ(ticks_a, 2);
    EXPECT_EQ(ticks_b, 0);
}

TEST_F(TimerFixture, StartWithZeroStoresTheCallbackAndALaterIntervalStartsIt) {
    // A zero interval is no start, so false, yet the callback is kept for a later set_interval.
    EXPECT_FALSE(timer.start(0, a));
    EXPECT_FALSE(timer.running());
    timers.advance(5000);
    EXPECT_EQ(ticks_a, 0);
    EXPECT_TRUE(timer.set_interval(950));
    // 1900 ms at 950 ms fires twice.
    timers.advance(1900);
    EXPECT_EQ(ticks_a, 2);
}

TEST_F(TimerFixture, SetIntervalZeroStopsButKeepsTheCallbackForARestart) {
    ASSERT_TRUE(timer.start(950, a));
    EXPECT_TRUE(timer.set_interval(0));
    EXPECT_FALSE(timer.running());
    EXPECT_TRUE(timer.has_callback());
    timers.advance(3000);
    EXPECT_EQ(ticks_a, 0);
    EXPECT_FALSE(timer.set_interval(0)) << "nothing left to stop";
    EXPECT_TRUE(timer.set_interval(950));
    timers.advance(950);
    EXPECT_EQ(ticks_a, 1);
}

TEST_F(TimerFixture, SetIntervalReArmsTheRunningTimerWithoutASecondOne) {
    ASSERT_TRUE(timer.start(100, a));
    EXPECT_TRUE(timer.set_interval(300));
    // Re-arming must replace the fake's one periodic entry, not add another; 600 ms at 300 ms then
    // gives exactly two ticks.
    EXPECT_EQ(timers.periodic.size(), 1u);
    timers.advance(600);
    EXPECT_EQ(ticks_a, 2);
}

TEST_F(TimerFixture, ARefusedSystemTimerLeavesItStopped) {
    timers.refuse = true;
    EXPECT_FALSE(timer.start(100, a));
    EXPECT_FALSE(timer.running());
    EXPECT_FALSE(timer.set_interval(100));
}

} // namespace
