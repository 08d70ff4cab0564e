/*
 * Runs two small pieces of gadget logic without a window. MinuteTickCounters is called once per
 * simulated tick, and the numbers of the ticks on which a chosen flag was set are compared with
 * the expected schedule. PushButtonState is fed mouse events one after another, and after each
 * event its state, click result and wish for capture are compared with a table. Both keep their
 * state between calls, so each run starts with a new object and the order of calls matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gadget/minute_tick.h"
#include "gadget/push_button_state.h"

namespace {

// Collects the ticks on which one flag is set. The pointer to member picks the flag, so one helper
// serves the different jobs, and the fresh counters make each call start at tick 1 whatever ran
// before.
std::vector<int> TicksWhen(bool MinuteTickWork::*job, bool autoTimeAdjust, int ticks = 120) {
    MinuteTickCounters counters;
    std::vector<int> due;
    for (int tick = 1; tick <= ticks; ++tick) {
        if (counters.Tick(autoTimeAdjust).*job) {
            due.push_back(tick);
        }
    }
    return due;
}

TEST(MinuteTick, EachJobFallsDueOnItsOwnTicks) {
    const std::vector<int> everyTenth = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    EXPECT_EQ(TicksWhen(&MinuteTickWork::news, false), everyTenth);
    EXPECT_EQ(TicksWhen(&MinuteTickWork::notices, false), everyTenth);
    EXPECT_EQ(TicksWhen(&MinuteTickWork::indicators, false),
              (std::vector<int>{15, 30, 45, 60, 75, 90, 105, 120}));
    // This job is due on the first tick and then 120 ticks apart, so the default 120 ticks would
    // show only tick 1; 241 is the least that shows two repeats.
    EXPECT_EQ(TicksWhen(&MinuteTickWork::accessReport, false, 241),
              (std::vector<int>{1, 121, 241}));
    EXPECT_EQ(TicksWhen(&MinuteTickWork::timeCorrection, true),
              (std::vector<int>{30, 60, 90, 120}));
}

TEST(MinuteTick, TheTimeCorrectionCounterStandsStillWhileItIsOff) {
    MinuteTickCounters counters;
    for (int tick = 1; tick <= 45; ++tick) {
        EXPECT_FALSE(counters.Tick(false).timeCorrection);
    }
    // Switched on after 45 ticks: the first correction is 30 ticks later, not 15.
    for (int tick = 1; tick < 30; ++tick) {
        EXPECT_FALSE(counters.Tick(true).timeCorrection) << tick;
    }
    EXPECT_TRUE(counters.Tick(true).timeCorrection);
}

TEST(PushButton, PressMoveReleaseRules) {
    struct Step {
        enum Event { Move, Down, Up } event;
        bool inside;
        PushButtonState::State after;
        bool click;
    };
    using S = PushButtonState;
    const std::vector<std::vector<Step>> scenarios = {
        // press and release on the button: a click
        {{Step::Move, true, S::kHovered, false},
         {Step::Down, true, S::kPressedInside, false},
         {Step::Up, true, S::kHovered, true}},
        // press, move off, release outside: no click, and the hover ends with the next move
        {{Step::Move, true, S::kHovered, false},
         {Step::Down, true, S::kPressedInside, false},
         {Step::Move, false, S::kPressedOutside, false},
         {Step::Up, false, S::kHovered, false},
         {Step::Move, false, S::kNormal, false}},
        // press, move off and back on, release: a click
        {{Step::Move, true, S::kHovered, false},
         {Step::Down, true, S::kPressedInside, false},
         {Step::Move, false, S::kPressedOutside, false},
         {Step::Move, true, S::kPressedInside, false},
         {Step::Up, true, S::kHovered, true}},
        // hovering in and out
        {{Step::Move, true, S::kHovered, false},
         {Step::Move, true, S::kHovered, false},
         {Step::Move, false, S::kNormal, false}},
    };
    for (size_t n = 0; n < scenarios.size(); ++n) {
        SCOPED_TRACE(n);
        PushButtonState button;
        for (const Step& step : scenarios[n]) {
            bool click = false;
            switch (step.event) {
                case Step::Move:
                    button.MouseMove(step.inside);
                    break;
                case Step::Down:
                    button.LeftDown(step.inside);
                    break;
                case Step::Up:
                    click = button.LeftUp(step.inside);
                    break;
            }
            EXPECT_EQ(button.Current(), step.after);
            EXPECT_EQ(click, step.click);
            // Capture lasts as long as the state is not kNormal, even after a release outside, so
            // that the next move can still be seen and end the hover.
            EXPECT_EQ(button.WantsCapture(), step.after != S::kNormal);
        }
    }
}

TEST(PushButton, FramesByStateAndSelection) {
    PushButtonState button;
    EXPECT_EQ(button.Frame(4, false), 0);
    EXPECT_EQ(button.Frame(4, true), 3);
    button.MouseMove(true);
    EXPECT_EQ(button.Frame(4, false), 1);
    button.LeftDown(true);
    EXPECT_EQ(button.Frame(4, false), 2);
    button.MouseMove(false);
    // Pressed but off the button looks like hovering, frame 1, since letting go here gives no
    // click.
    EXPECT_EQ(button.Frame(4, false), 1);
    EXPECT_EQ(button.Frame(1, true), 0);  // a single picture is always shown
    EXPECT_EQ(button.Frame(3, true), 2);  // never a frame the bitmap does not have
}

}  // namespace
