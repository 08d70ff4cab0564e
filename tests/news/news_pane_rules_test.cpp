/*
 * Checks the rules behind the news pane: its texts, the read mark of a shown notice, the video
 * address, the layout of a page of items and the reaction to the pointer. BuildVideoAddress turns
 * an item's body into a watch address, and IsOpenableVideoAddress then decides whether that
 * address may be opened. LayOutNews turns measured titles into boxes, NewsTargetAt turns a point
 * into a target on them, and NewsPointer turns a press and a release of targets into an action.
 * Item targets are indexes on the page, also when the layout leaves out the first items.
 */
#include "news/news_pane_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/os.h"
#include "news_test_support.h"
#include "support/recording_messages.h"
#include "support/temp_folder.h"

namespace {

// ---- Texts ----------------------------------------------------------------------------------

TEST(TokyoTime, NewsPaneLinesShowLocalTimes) {
    // 1765800000 is 12:00:00 UTC, shown here at UTC+9. The NewYorkTime test expects 07:00 for the
    // same value, so the two tests need different local time zones.
    EXPECT_EQ(NewsDateLine(1765800000), "2025/12/15 21：00：00");
    // 15:59:59 UTC on 31 December falls into the next year in local time, so the date has to be
    // converted along with the hour.
    EXPECT_EQ(NewsDateLine(1767196799), "2026/01/01 00：59：59");
    EXPECT_EQ(NoticeStatusLine(1765800000, 0, 1), "2025/12/15 21：00：00　1件目(1件中)");
    // The index counts from 0 and the shown number from 1: index 11 of 12 is the 12th.
    EXPECT_EQ(NoticeStatusLine(1767196799, 11, 12), "2026/01/01 00：59：59　12件目(12件中)");
}

TEST(NewYorkTime, NewsPaneLinesShowLocalTimes) {
    EXPECT_EQ(NewsDateLine(1765800000), "2025/12/15 07：00：00");
    // Noon UTC is 08:00 in July but 07:00 in December, so the offset must come from the date and
    // cannot be one constant.
    EXPECT_EQ(NewsDateLine(1751371205), "2025/07/01 08：00：05");  // daylight saving
    EXPECT_EQ(NoticeStatusLine(1751371205, 2, 30), "2025/07/01 08：00：05　3件目(30件中)");
}

struct IndicatorCase {
    int page;
    size_t newsCount;
    const char* text;
};

// The total is the count divided by five, rounded up: 5 items make 1 page, 6 make 2 and 21 make 5.
// The current page is shown as page + 1 whatever the total, which is why an empty store gives
// "1/0".
TEST(NewsPaneTest, PageIndicatorCountsWholeAndPartPages) {
    const std::vector<IndicatorCase> cases = {
        {0, 0, "1/0"},  {0, 1, "1/1"},  {0, 5, "1/1"},  {0, 6, "1/2"},
        {1, 10, "2/2"}, {2, 11, "3/3"}, {3, 20, "4/4"}, {0, 21, "1/5"},
    };
    for (const IndicatorCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " of " + std::to_string(c.newsCount));
        EXPECT_EQ(NewsPageIndicator(c.page, c.newsCount), c.text);
    }
}

struct PageItemsCase {
    int page;
    std::vector<int32_t> ids;  // newest first
};

// Page p starts at index 5 * p from the newest, so page 2 of 11 items holds the oldest one alone.
// A page past the end or below zero gives an empty list.
TEST(NewsPaneTest, PageHoldsFiveItemsFromTheNewest) {
    NewsStore store(kNewsStoreKind);
    for (int32_t id = 0; id < 11; ++id) {  // id 10 the newest
        store.Insert(Item(id, 1000 + id));
    }
    const std::vector<PageItemsCase> cases = {
        {0, {10, 9, 8, 7, 6}}, {1, {5, 4, 3, 2, 1}}, {2, {0}}, {3, {}}, {-1, {}},
    };
    for (const PageItemsCase& c : cases) {
        SCOPED_TRACE(c.page);
        std::vector<int32_t> ids;
        for (const iaNews* item : NewsItemsOnPage(store, c.page)) {
            ids.push_back(item->id);
        }
        EXPECT_EQ(ids, c.ids);
    }
}

// ---- The shown notice -----------------------------------------------------------------------

class SeeNoticeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int32_t id = 0; id < 3; ++id) {  // id 2 the newest
            notices.Insert(Item(id, 1000 + id, "notice" + std::to_string(id)));
        }
    }

    // Unread marks from the newest notice, as the file holds them.
    std::vector<bool> UnreadOnDisk() const {
        // A second store loaded from the file shows what was saved, independent of the marks that
        // notices holds in memory.
        NewsStore reloaded(kNoticeStoreKind);
        reloaded.Load(path);
        std::vector<bool> unread;
        for (size_t n = 0; n < reloaded.Size(); ++n) {
            unread.push_back(reloaded.Newest(n)->unread);
        }
        return unread;
    }

    // folder has to stay first, because the initialisers of path and saves both call it. saves
    // also keeps a pointer to saveFailures, which is declared before it and so is destroyed after
    // it.
    TempFolder folder;
    std::string path = folder.File("ianews.dat");
    NewsStore notices{kNoticeStoreKind};
    RecordingMessages saveFailures;
    SaveReport saves{folder.Path(), &saveFailures};
};

// Index 1 counts from the newest of three, so it is notice1. The file does not exist before the
// call; saving one mark writes the whole store, with the other two notices still unread.
TEST_F(SeeNoticeTest, AnUnreadNoticeIsReadAndSavedAtOnce) {
    const iaNews* shown = SeeNotice(notices, 1, path, saves);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title, "notice1");
    EXPECT_FALSE(shown->unread);
    EXPECT_EQ(UnreadOnDisk(), (std::vector<bool>{true, false, true}));
}

// A failed save does not bring the unread mark back: the notice still counts as read in memory,
// and the failure is reported once with the folder's path in its text.
TEST_F(SeeNoticeTest, AReadMarkThatCannotBeSavedIsToldAndKept) {
    os::testing::InjectWriteFault(os::testing::WriteFault::DiskFull, 0);
    const iaNews* shown = SeeNotice(notices, 0, path, saves);
    // This fixture has no TearDown that resets the fault, so it is cleared before the first
    // ASSERT, which could end the test early.
    os::testing::InjectWriteFault(os::testing::WriteFault::None, 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->unread);
    EXPECT_EQ(saveFailures.errors, std::vector<std::string>{SaveFailureText(folder.Path())});
}

TEST_F(SeeNoticeTest, AReadNoticeLeavesTheFileAlone) {
    // Newest returns a pointer into the store, so the mark is changed in place. SeeNotice then
    // finds nothing to change and writes no file.
    notices.Newest(0)->unread = false;
    ASSERT_NE(SeeNotice(notices, 0, path, saves), nullptr);
    EXPECT_FALSE(os::PathExists(path));
}

TEST_F(SeeNoticeTest, NoNoticeAtTheIndexShowsNothingAndSavesNothing) {
    // With three notices the valid indexes are 0 to 2, so these are the nearest values outside on
    // each side.
    for (int index : {3, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(SeeNotice(notices, index, path, saves), nullptr);
        EXPECT_FALSE(os::PathExists(path));
    }
}

// ---- The video address ----------------------------------------------------------------------

constexpr const char* kSite = "https://www.youtube.com";

// address is the exact result of BuildVideoAddress, also for a body without a usable video;
// openable is what IsOpenableVideoAddress says of that result.
struct AddressCase {
    const char* name;
    std::string body;
    std::string site;
    std::string address;
    bool openable;
};

// The value after the first src= must begin with the site and /embed/. The id that follows ends at
// a quote, a space or control byte, or one of ? & / and the tag's end, and is put behind /watch?v=
// of the same site. When no id is found the result is the bare prefix, which the opening check
// refuses, so callers need both functions.
TEST(NewsVideoTest, AddressFromTheBody) {
    const std::string watch = "https://www.youtube.com/watch?v=";
    // In the control byte row, "abc" is a literal of its own because a, b and c are hexadecimal
    // digits and would otherwise become part of the \x7F escape.
    const std::vector<AddressCase> cases = {
        {"an unquoted embed address ends at a space",
         "<p>今週の見通しを動画で解説</p><iframe width=\"220\" height=\"124\" "
         "src=https://www.youtube.com/embed/Ab_c-D3fGh1 frameborder=\"0\"></iframe>XCF",
         kSite, watch + "Ab_c-D3fGh1", true},
        {"a double-quoted one leaves its quote out",
         "<iframe width=\"220\" src=\"https://www.youtube.com/embed/Ab_c-D3fGh1\" "
         "frameborder=\"0\"></iframe>",
         kSite, watch + "Ab_c-D3fGh1", true},
        {"a single-quoted one too", "<iframe src='https://www.youtube.com/embed/abc'></iframe>",
         kSite, watch + "abc", true},
        {"the id ends at its parameters",
         "src=\"https://www.youtube.com/embed/abc?start=30&rel=0\"", kSite, watch + "abc", true},
        {"at a '&'", "src=https://www.youtube.com/embed/abc&t=30 x", kSite, watch + "abc", true},
        {"at a '/'", "src=https://www.youtube.com/embed/abc/ x", kSite, watch + "abc", true},
        {"at the tag's end", "<iframe src=https://www.youtube.com/embed/abc></iframe>", kSite,
         watch + "abc", true},
        {"at a line break", "src=https://www.youtube.com/embed/abc\r\nrest", kSite, watch + "abc",
         true},
        {"at a tab", "src=https://www.youtube.com/embed/abc\tx", kSite, watch + "abc", true},
        {"at the body's end", "src=https://www.youtube.com/embed/tail", kSite, watch + "tail",
         true},
        {"a base URL ending in a slash", "src=https://www.youtube.com/embed/abc x",
         "https://www.youtube.com/", watch + "abc", true},
        {"another configured site", "src=\"http://127.0.0.1:8788/embed/local1\"",
         "http://127.0.0.1:8788", "http://127.0.0.1:8788/watch?v=local1", true},
        {"without src= the body is the embed address", "https://www.youtube.com/embed/bare", kSite,
         watch + "bare", true},
        {"the embed address is the first src='s",
         "<img src=a.png><iframe src=https://www.youtube.com/embed/xyz></iframe>", kSite, watch,
         false},
        {"another site's address names no video", "src=https://vimeo.com/12345 x", kSite, watch,
         false},
        {"an empty id names no video", "src=\"https://www.youtube.com/embed/\" x", kSite, watch,
         false},
        {"nor do parameters without an id", "src=https://www.youtube.com/embed/?list=abc", kSite,
         watch, false},
        {"an id that begins with a quote", "src=https://www.youtube.com/embed/\"abc\"", kSite,
         watch, false},
        {"an id that begins with a control byte",
         "src=https://www.youtube.com/embed/\x7F"
         "abc",
         kSite, watch, false},
        {"an id of double-byte characters", "src=https://www.youtube.com/embed/動画", kSite, watch,
         false},
        {"an empty body names no video", "", kSite, watch, false},
        {"src= at the very end names no video", "<iframe src=", kSite, watch, false},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string address = BuildVideoAddress(c.body, c.site);
        EXPECT_EQ(address, c.address);
        // The check gets the same site string as the builder, so a site ending in a slash has to
        // be accepted by both without doubling the slash.
        EXPECT_EQ(IsOpenableVideoAddress(address, c.site), c.openable);
    }
}

struct SafetyCase {
    std::string address;
    bool openable;
};

// An address passes when it begins with exactly the site and /watch?v=, has something after that,
// and holds no space, quote or control byte. The host with ".example.net" added fails because the
// site must be followed directly by the path; the leading space fails because the match starts at
// the first byte. A further parameter such as &t=30s is allowed.
TEST(NewsVideoTest, OnlyAPlainWatchAddressOfTheSiteGoesToTheShell) {
    // The row with a null byte is put together from std::string parts, because a plain literal
    // would end at the null and hide the rest from the check.
    const std::vector<SafetyCase> cases = {
        {"https://www.youtube.com/watch?v=dQw4w9WgXcQ", true},
        {"https://www.youtube.com/watch?v=abc&t=30s", true},
        {"https://www.youtube.com/watch?v=", false},
        {"https://www.youtube.com/embed/abc", false},
        {"https://www.youtube.com.example.net/watch?v=abc", false},
        {"http://www.youtube.com/watch?v=abc", false},
        {"file:///C:/Windows/System32/calc.exe", false},
        {"C:\\Windows\\notepad.exe", false},
        {" https://www.youtube.com/watch?v=abc", false},
        {"https://www.youtube.com/watch?v=abc def", false},
        {"https://www.youtube.com/watch?v=abc\" --flag", false},
        {"https://www.youtube.com/watch?v=a'b", false},
        {std::string("https://www.youtube.com/watch?v=a") + '\0' + "b", false},
        {"https://www.youtube.com/watch?v=a\x01", false},
        {"https://www.youtube.com/watch?v=a\x7F", false},
        {"https://www.youtube.com/watch?v=a\x1F", false},
        // Double-byte characters never have a quote or a control byte among their bytes.
        {"https://www.youtube.com/watch?v=動画", true},
    };
    for (const SafetyCase& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsOpenableVideoAddress(c.address, kSite), c.openable);
    }
}

// ---- Layout ---------------------------------------------------------------------------------

struct FitCase {
    int measured;
    int lineHeight;
    int fitted;
};

// The limit is 36 pixels, cut down to whole lines: at 13 per line two lines fit, so 39 becomes 26,
// and at 12 three fit, so 48 becomes 36. One line stays even when it is taller than the limit, as
// 40 does. A line height of 0 must not be divided by and leaves the plain limit of 36.
TEST(NewsLayoutTest, TitlesKeepTheLinesThatFitWhole) {
    const std::vector<FitCase> cases = {
        {13, 13, 13}, {26, 13, 26}, {39, 13, 26}, {52, 13, 26}, {12, 12, 12},
        {36, 12, 36}, {48, 12, 36}, {50, 40, 40}, {0, 13, 0},   {45, 0, 36},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.measured) + " at " + std::to_string(c.lineHeight));
        EXPECT_EQ(FittedTitleHeight(c.measured, c.lineHeight), c.fitted);
    }
}

// The news pane's place in the gadget.
constexpr int kPaneX = 2;
constexpr int kPaneY = 70;

// Boxes are left, top, right, bottom. The first date line starts 16 below the pane's top, 70 + 16
// = 86, and is 12 high; its title follows directly at 98. The next date line comes 12 below the
// title, or 12 below the detail area when the item above is the selected one.
TEST(NewsLayoutTest, ItemsStackWithTheDetailAreaUnderTheSelectedTitle) {
    const NewsLayout layout =
        LayOutNews(kPaneX, kPaneY, {{200, 13}, {150, 26}, {220, 26}}, 1, false);
    ASSERT_EQ(layout.items.size(), 3u);
    EXPECT_EQ(layout.items[0].date, (PaneBox{12, 86, 232, 98}));
    EXPECT_EQ(layout.items[0].title, (PaneBox{12, 98, 232, 111}));
    // The hit box takes the measured text width, 12 + 200 = 212, while the title box spans the
    // full 220 pixels of the column.
    EXPECT_EQ(layout.items[0].hit, (PaneBox{12, 98, 212, 111}));
    EXPECT_EQ(layout.items[1].date, (PaneBox{12, 123, 232, 135}));
    EXPECT_EQ(layout.items[1].hit, (PaneBox{12, 135, 162, 161}));
    // The detail area starts 6 below the selected title, 161 + 6 = 167, and is 140 high.
    EXPECT_EQ(layout.browser, (PaneBox{12, 167, 232, 307}));
    EXPECT_EQ(layout.items[2].date, (PaneBox{12, 319, 232, 331}));
    EXPECT_EQ(layout.items[2].hit, (PaneBox{12, 331, 232, 357}));
    EXPECT_FALSE(layout.videoIcon);
}

TEST(NewsLayoutTest, VideoIconSitsUnderTheDetailAreasRightEnd) {
    const NewsLayout layout = LayOutNews(kPaneX, kPaneY, {{100, 13}, {100, 13}}, 0, true);
    EXPECT_EQ(layout.browser, (PaneBox{12, 117, 232, 257}));
    ASSERT_TRUE(layout.videoIcon);
    EXPECT_EQ(*layout.videoIcon, (PaneBox{214, 259, 232, 277}));
    // 257 + 12 = 269: the icon, which reaches down to 277, does not push the next item further
    // down.
    EXPECT_EQ(layout.items[1].date.top, 269);
}

// What a page shows when its items do not all fit above the page bar.
struct FitPageCase {
    const char* name;
    int titleHeight;  // of each of the five titles
    int selected;
    bool video;
    // Index on the page of the first item laid out; the items before it are left out to make room.
    int firstShown;
    int shownCount;
    PaneBox browser;
    std::optional<PaneBox> videoIcon;
};

// When the selected item's detail area or icon would pass the limit, items are dropped from the
// top until it fits. With 26-pixel titles and item 4 selected, the detail area would end at 470;
// without item 0 it ends at 420 and fits. The icon would then end at 440, so item 1 goes as well.
// Items whose title would pass the limit at the bottom are left out.
TEST(NewsLayoutTest, ThePageShowsTheSelectedDetailWholeAndOnlyWholeItems) {
    const std::vector<FitPageCase> cases = {
        {"one-line titles all fit", 13, 0, false, 0, 5, {12, 117, 232, 257}, std::nullopt},
        {"three-line titles: the last two stay below",
         36,
         0,
         false,
         0,
         3,
         {12, 140, 232, 280},
         std::nullopt},
        {"the item after the selected one stays in sight",
         36,
         2,
         false,
         1,
         3,
         {12, 200, 232, 340},
         std::nullopt},
        {"the last item's detail moves the list up one item",
         26,
         4,
         false,
         1,
         4,
         {12, 280, 232, 420},
         std::nullopt},
        {"and its video icon one more",
         26,
         4,
         true,
         2,
         3,
         {12, 230, 232, 370},
         PaneBox{214, 372, 232, 390}},
        {"one-line titles with the last item's video",
         13,
         4,
         true,
         1,
         4,
         {12, 228, 232, 368},
         PaneBox{214, 370, 232, 388}},
    };
    // The cases bracket this limit: a detail area ending at 420 fits, while the icon of the last
    // case would end at 425 with all five items shown and makes the first one drop out.
    const int limit = kNewsPageBar.top - kPageBarClearance;
    for (const FitPageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TitleExtent> titles(5, TitleExtent{220, c.titleHeight});
        const NewsLayout layout = LayOutNews(kPaneX, kPaneY, titles, c.selected, c.video);
        EXPECT_EQ(layout.firstShown, c.firstShown);
        // A wrong count has to stop the test here, because front() and the index below need those
        // items to exist.
        ASSERT_EQ(static_cast<int>(layout.items.size()), c.shownCount);
        EXPECT_EQ(layout.browser, c.browser);
        EXPECT_EQ(layout.videoIcon, c.videoIcon);
        // The list starts at the pane's top and keeps its spacing.
        EXPECT_EQ(layout.items.front().date.top, kPaneY + kNewsItemsTop);
        for (const NewsItemBoxes& item : layout.items) {
            EXPECT_EQ(item.title.Height(), c.titleHeight);
            EXPECT_LE(item.title.bottom, limit);
        }
        // layout.items begins with the first shown item, so a page index needs firstShown taken
        // off: item 4 with firstShown 1 is at position 3.
        const NewsItemBoxes& selected = layout.items[c.selected - c.firstShown];
        EXPECT_EQ(layout.browser.top, selected.title.bottom + kNewsDetailGap);
        EXPECT_LE(layout.browser.bottom, limit);
    }
}

TEST(NewsLayoutTest, APointHitsTheShownItemItLiesOn) {
    // Items 2 to 4 of five, item 4 selected (see above): item 2's title at (12, 98)-(232, 124).
    const std::vector<TitleExtent> titles(5, TitleExtent{220, 26});
    const NewsLayout layout = LayOutNews(kPaneX, kPaneY, titles, 4, true);
    ASSERT_EQ(layout.firstShown, 2);
    // The topmost box answers 2, its index on the page, and not 0, its position in the layout.
    // Otherwise a click would select the wrong item once the list has moved.
    EXPECT_EQ(NewsTargetAt(layout, 20, 100), 2);
    EXPECT_EQ(NewsTargetAt(layout, 20, 150), 3);
    EXPECT_EQ(NewsTargetAt(layout, 20, 200), 4);
    EXPECT_EQ(NewsTargetAt(layout, 220, 380), kVideoIconTarget);
    EXPECT_EQ(NewsTargetAt(layout, 20, 300), kNoNewsTarget);  // the detail area
}

// Index 3 does not exist among two titles. The detail area is then an empty box, and the video
// flag alone produces no icon. An empty page gives an empty list in the same way.
TEST(NewsLayoutTest, NoSelectedItemOnThePageMeansNoDetailArea) {
    const NewsLayout layout = LayOutNews(kPaneX, kPaneY, {{100, 13}, {100, 13}}, 3, true);
    EXPECT_EQ(layout.browser, PaneBox{});
    EXPECT_FALSE(layout.videoIcon);
    EXPECT_EQ(LayOutNews(kPaneX, kPaneY, {}, 0, true).items.size(), 0u);
}

struct TargetCase {
    const char* name;
    int x;
    int y;
    int target;
};

// Boxes include their left and top edges and exclude the right and bottom ones: x = 211 still hits
// a title that ends at 212, and y = 307 is already below the second title.
TEST(NewsLayoutTest, PointsHitTitlesAndTheVideoIcon) {
    const NewsLayout layout = LayOutNews(kPaneX, kPaneY, {{200, 13}, {100, 26}}, 0, true);
    // Item 0: title (12, 98)-(212, 111); icon (214, 259)-(232, 277); item 1: title
    // (12, 281)-(112, 307).
    const std::vector<TargetCase> cases = {
        {"title's corner", 12, 98, 0},
        {"title's last pixel", 211, 110, 0},
        {"right of the title's text", 212, 100, kNoNewsTarget},
        {"date line", 20, 90, kNoNewsTarget},
        {"detail area", 100, 200, kNoNewsTarget},
        {"icon", 214, 259, kVideoIconTarget},
        {"icon's last pixel", 231, 276, kVideoIconTarget},
        {"second title", 111, 306, 1},
        {"below the second title", 50, 307, kNoNewsTarget},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NewsTargetAt(layout, c.x, c.y), c.target);
    }
}

TEST(NewsLayoutTest, SelectedItemWithoutVideoHasNoClickableIcon) {
    const std::vector<TitleExtent> titles = {{200, 13}, {100, 26}};
    const NewsLayout withVideo = LayOutNews(kPaneX, kPaneY, titles, 0, true);
    const NewsLayout withoutVideo = LayOutNews(kPaneX, kPaneY, titles, 0, false);
    ASSERT_TRUE(withVideo.videoIcon);
    // The point comes from the layout that has the icon, so it lies exactly where a click would
    // open the video if the selected item had one.
    const int x = withVideo.videoIcon->left + 4;
    const int y = withVideo.videoIcon->top + 4;
    EXPECT_EQ(NewsTargetAt(withoutVideo, x, y), kNoNewsTarget);

    NewsPointer pointer;
    // A press and a release on the same spot still do nothing when that spot is no target, and the
    // pointer keeps its initial selection of 0.
    pointer.Press(NewsTargetAt(withoutVideo, x, y));
    EXPECT_EQ(pointer.Release(NewsTargetAt(withoutVideo, x, y)), NewsRelease::Nothing);
    EXPECT_EQ(pointer.Selected(), 0);
}

// ---- Pointer --------------------------------------------------------------------------------

struct ClickCase {
    const char* name;
    int pressed;
    int released;
    NewsRelease result;
    int selectedAfter;  // the selection was 1 before
};

// Release compares its target with the pressed one. Equal item targets select that item, equal
// icon targets ask for the video and leave the selection alone, and anything else is Nothing. Two
// equal kNoNewsTarget values are not a match, so a click beside the items does not count.
TEST(NewsPointerTest, ActsOnlyWhenPressAndReleaseMeetTheSameTarget) {
    const std::vector<ClickCase> cases = {
        {"click on an item selects it", 3, 3, NewsRelease::Selected, 3},
        {"click on the selected item selects it again", 1, 1, NewsRelease::Selected, 1},
        {"press on item 2, release on item 3", 2, 3, NewsRelease::Nothing, 1},
        {"click on the video icon", kVideoIconTarget, kVideoIconTarget, NewsRelease::OpenVideo, 1},
        {"press on an item, release on the icon", 2, kVideoIconTarget, NewsRelease::Nothing, 1},
        {"press on the icon, release on an item", kVideoIconTarget, 2, NewsRelease::Nothing, 1},
        {"press beside the items, release on one", kNoNewsTarget, 2, NewsRelease::Nothing, 1},
        {"press and release beside the items", kNoNewsTarget, kNoNewsTarget, NewsRelease::Nothing,
         1},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewsPointer pointer;
        pointer.Select(1);
        pointer.Press(c.pressed);
        EXPECT_EQ(pointer.Release(c.released), c.result);
        EXPECT_EQ(pointer.Selected(), c.selectedAfter);
        // The press is used up whatever the result was, so a failed click cannot be completed by a
        // later release.
        EXPECT_EQ(pointer.Pressed(), kNoNewsTarget);
    }
}

// The second release is on the same target as the first, so what stops a repeated action, such as
// opening the video twice, is that the first one cleared the press.
TEST(NewsPointerTest, AReleaseWithoutAPressDoesNothing) {
    NewsPointer pointer;
    pointer.Press(2);
    ASSERT_EQ(pointer.Release(2), NewsRelease::Selected);
    EXPECT_EQ(pointer.Release(2), NewsRelease::Nothing);
    pointer.Press(kVideoIconTarget);
    ASSERT_EQ(pointer.Release(kVideoIconTarget), NewsRelease::OpenVideo);
    EXPECT_EQ(pointer.Release(kVideoIconTarget), NewsRelease::Nothing);
}

// The selected item shows no hand, although a click on it still returns Selected.
TEST(NewsPointerTest, HandShowsOverOtherItemsAndTheIcon) {
    NewsPointer pointer;
    pointer.Select(2);
    EXPECT_TRUE(pointer.ShowsHand(0));
    EXPECT_TRUE(pointer.ShowsHand(4));
    EXPECT_TRUE(pointer.ShowsHand(kVideoIconTarget));
    EXPECT_FALSE(pointer.ShowsHand(2));
    EXPECT_FALSE(pointer.ShowsHand(kNoNewsTarget));
}

// Select clamps to the five places of a page, 0 to 4, so 5 becomes 4 and -1 becomes 0. It does not
// know how many items the page really holds; LayOutNews handles a selection beyond them.
TEST(NewsPointerTest, SelectionStaysOnThePage) {
    NewsPointer pointer;
    EXPECT_EQ(pointer.Selected(), 0);
    const std::vector<std::pair<int, int>> cases = {{4, 4}, {0, 0}, {5, 4}, {-1, 0}};
    for (const auto& [asked, selected] : cases) {
        pointer.Select(asked);
        EXPECT_EQ(pointer.Selected(), selected) << asked;
    }
}

}  // namespace
