/*
 * Checks three calculations: LayoutFor gives the panes, buttons, tab and places for a view,
 * ModeAfter gives the view that follows a button press, and RestoredPosition decides whether a
 * stored window position is still usable. Expected results stand in tables that a loop walks,
 * except in two tests that compare results with each other: the panes of all views against the
 * calendar's, and the buttons shown against the requests that change the view.
 */
#include "gadget/view_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The order matters: `from` in the button test lists its results by position in this array. The
// loops over views cover only what stands here.
constexpr ViewMode kModes[] = {ViewMode::Calendar, ViewMode::IndexOnly, ViewMode::News,
                               ViewMode::Notices, ViewMode::Signals};

// Panes come out in index order and comparing vectors is order-sensitive, so a case has to list
// its panes in the order of the Pane values.
std::vector<Pane> VisiblePanes(const ViewLayout& layout) {
    std::vector<Pane> panes;
    for (size_t i = 0; i < kPaneCount; ++i) {
        if (layout.visible[i]) {
            panes.push_back(static_cast<Pane>(i));
        }
    }
    return panes;
}

TEST(ViewLayout, EachViewShowsItsPanesButtonsTabAndBrowser) {
    struct Case {
        ViewMode mode;
        std::vector<Pane> panes;
        bool collapse;
        bool expand;
        Tab tab;
        std::optional<Pane> browser;
        bool marksNoticesRead;
    };
    // IndexOnly is the calendar with its month collapsed, so it expects the calendar tab, with the
    // expand button instead of collapse. Notices and Signals mark notices read, News does not.
    const Case cases[] = {
        {ViewMode::Calendar,
         {Pane::Calendar, Pane::Index},
         true,
         false,
         Tab::Calendar,
         std::nullopt,
         false},
        {ViewMode::IndexOnly, {Pane::Index}, false, true, Tab::Calendar, std::nullopt, false},
        {ViewMode::News, {Pane::News}, false, false, Tab::News, Pane::News, false},
        {ViewMode::Notices, {Pane::Notices}, false, false, Tab::Notices, Pane::Notices, true},
        {ViewMode::Signals, {Pane::Signals}, false, false, Tab::Signals, Pane::Signals, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const ViewLayout layout = LayoutFor(c.mode);
        EXPECT_EQ(VisiblePanes(layout), c.panes);
        EXPECT_EQ(layout.collapseButton, c.collapse);
        EXPECT_EQ(layout.expandButton, c.expand);
        EXPECT_EQ(layout.selectedTab, c.tab);
        EXPECT_EQ(layout.browserPane, c.browser);
        EXPECT_EQ(layout.marksNoticesRead, c.marksNoticesRead);
    }
}

TEST(ViewLayout, TheIndicatorPaneAndListMoveUpOnlyWhileTheMonthIsCollapsed) {
    struct Case {
        ViewMode mode;
        Box index;
        Box list;
    };
    // Collapsing moves pane and list up by the same 190: 276 to 86 and 294 to 104. The list thus
    // stays 18 below the top of its pane.
    const Case cases[] = {
        {ViewMode::Calendar, {8, 276, 220, 250}, {8, 294, 220, 150}},
        {ViewMode::IndexOnly, {8, 86, 220, 250}, {8, 104, 220, 150}},
        // Away from the calendar the pane waits at its calendar place, whichever view came
        // before: coming back never finds it moved twice.
        {ViewMode::News, {8, 276, 220, 250}, {8, 294, 220, 150}},
        {ViewMode::Notices, {8, 276, 220, 250}, {8, 294, 220, 150}},
        {ViewMode::Signals, {8, 276, 220, 250}, {8, 294, 220, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const ViewLayout layout = LayoutFor(c.mode);
        EXPECT_EQ(layout.Place(Pane::Index), c.index);
        EXPECT_EQ(layout.list, c.list);
    }
}

TEST(ViewLayout, OnlyTheIndicatorPaneMovesAndTheListStaysInsideIt) {
    const ViewLayout calendar = LayoutFor(ViewMode::Calendar);
    for (const ViewMode mode : kModes) {
        const ViewLayout layout = LayoutFor(mode);
        for (size_t i = 0; i < kPaneCount; ++i) {
            if (static_cast<Pane>(i) != Pane::Index) {
                EXPECT_EQ(layout.panes[i], calendar.panes[i])
                    << "view " << static_cast<int>(mode) << ", pane " << i;
            }
        }
        const Box& index = layout.Place(Pane::Index);
        // The list must start below the pane's top but may end level with its bottom. In the
        // calendar it ends at 294 + 150 = 444, within 276 + 250 = 526.
        EXPECT_GT(layout.list.y, index.y) << static_cast<int>(mode);
        EXPECT_LE(layout.list.y + layout.list.height, index.y + index.height)
            << static_cast<int>(mode);
    }
}

TEST(ViewLayout, ButtonsLeadFromEveryViewToTheirView) {
    struct Case {
        ViewRequest request;
        // A row with fewer than five results still compiles and fills the rest with the zero
        // value, so each row needs all five.
        ViewMode from[5];  // the result from each of kModes, in order
    };
    using enum ViewMode;
    const Case cases[] = {
        // The calendar tab leaves a collapsed month collapsed.
        {ViewRequest::CalendarTab, {Calendar, IndexOnly, Calendar, Calendar, Calendar}},
        {ViewRequest::NewsTab, {News, News, News, News, News}},
        {ViewRequest::NoticesTab, {Notices, Notices, Notices, Notices, Notices}},
        {ViewRequest::SignalsTab, {Signals, Signals, Signals, Signals, Signals}},
        // Collapse and expand act only in the view that shows their button.
        {ViewRequest::Collapse, {IndexOnly, IndexOnly, News, Notices, Signals}},
        {ViewRequest::Expand, {Calendar, Calendar, News, Notices, Signals}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < std::size(kModes); ++i) {
            EXPECT_EQ(ModeAfter(kModes[i], c.request), c.from[i])
                << "request " << static_cast<int>(c.request) << " from "
                << static_cast<int>(kModes[i]);
        }
    }
}

TEST(ViewLayout, ACollapseOrExpandButtonShowsExactlyWhereItActs) {
    for (const ViewMode mode : kModes) {
        const ViewLayout layout = LayoutFor(mode);
        // A request that does not apply returns the same mode. Collapse turns Calendar into
        // IndexOnly, so Calendar shows the button; IndexOnly stays as it is, so it shows none.
        EXPECT_EQ(layout.collapseButton, ModeAfter(mode, ViewRequest::Collapse) != mode)
            << static_cast<int>(mode);
        EXPECT_EQ(layout.expandButton, ModeAfter(mode, ViewRequest::Expand) != mode)
            << static_cast<int>(mode);
    }
}

TEST(WindowPosition, StoredPositionsOffTheDesktopGoBackToTheOrigin) {
    const DesktopArea single{0, 0, 1920, 1080};
    // Left edge -1280 and width 3200 put the right edge at 1920.
    const DesktopArea leftOfPrimary{-1280, 0, 3200, 1080};
    // A position may lie up to 50 beyond the left or top edge and as far as the right or bottom
    // edge itself. Past that both coordinates become 0, even if only one was off, as with (10,
    // -51). The margin counts from the desktop's own edge: -1331 is 51 beyond -1280 and is reset,
    // to (0, 0) and not to the desktop's corner.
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

}  // namespace
