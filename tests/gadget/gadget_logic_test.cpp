#include <gtest/gtest.h>

#include <vector>

#include "gadget/minute_tick.h"
#include "gadget/paging.h"
#include "gadget/push_button_state.h"
#include "gadget/skin_scale.h"
#include "gadget/window_position.h"

namespace {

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
    EXPECT_EQ(button.Frame(4, false), 1);
    EXPECT_EQ(button.Frame(1, true), 0);  // a single picture is always shown
    EXPECT_EQ(button.Frame(3, true), 2);  // never a frame the bitmap does not have
}

TEST(WindowPosition, StoredPositionsOffTheDesktopGoBackToTheOrigin) {
    const DesktopArea single{0, 0, 1920, 1080};
    const DesktopArea leftOfPrimary{-1280, 0, 3200, 1080};
    struct Case {
        ScreenPoint stored;
        DesktopArea desktop;
        ScreenPoint expected;
    } cases[] = {
        {{-60, 10}, single, {0, 0}},
        {{-50, -50}, single, {-50, -50}},
        {{10, -51}, single, {0, 0}},
        {{1920, 1080}, single, {1920, 1080}},
        {{1921, 10}, single, {0, 0}},
        {{10, 1081}, single, {0, 0}},
        {{-1000, 200}, leftOfPrimary, {-1000, 200}},  // on the monitor left of the primary
        {{-1331, 200}, leftOfPrimary, {0, 0}},
        {{1900, 10}, leftOfPrimary, {1900, 10}},
        {{1921, 10}, leftOfPrimary, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored.x) + "," + std::to_string(c.stored.y));
        EXPECT_EQ(RestoredPosition(c.stored, c.desktop), c.expected);
    }
}

TEST(Paging, NewsPagesOfFiveAndNoticesOneByOne) {
    EXPECT_EQ(NextNewsPage(0, 11), 1);
    EXPECT_EQ(NextNewsPage(1, 11), 2);
    EXPECT_EQ(NextNewsPage(2, 11), std::nullopt);  // 11 items make 3 pages
    EXPECT_EQ(NextNewsPage(0, 5), std::nullopt);
    EXPECT_EQ(NextNewsPage(0, 0), std::nullopt);
    EXPECT_EQ(PreviousNewsPage(1), 0);
    EXPECT_EQ(PreviousNewsPage(0), std::nullopt);
    EXPECT_EQ(NewerNotice(1), 0);
    EXPECT_EQ(NewerNotice(0), std::nullopt);
    EXPECT_EQ(OlderNotice(0, 2), 1);
    EXPECT_EQ(OlderNotice(1, 2), std::nullopt);
    EXPECT_EQ(OlderNotice(0, 0), std::nullopt);
}

TEST(SkinScale, FontsHaveThePixelHeightsThePanesWereLaidOutWith) {
    // A point is 4/3 of a pixel on the skin, rounded to the nearest pixel.
    const struct {
        int points, pixels;
    } cases[] = {{7, 9}, {8, 11}, {9, 12}, {10, 13}, {12, 16}, {18, 24}};
    for (const auto& c : cases) {
        EXPECT_EQ(SkinFontPixels(c.points), c.pixels) << c.points << " points";
    }
}

}  // namespace
