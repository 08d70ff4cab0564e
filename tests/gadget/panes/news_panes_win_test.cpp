// The news and notice panes drawn into a memory picture of the gadget and handed the mouse as
// the gadget hands it: screen points, the gadget at a place of its own on the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/config.h"
#include "common/os.h"
#include "gadget/panes/etc_holder_win.h"
#include "gadget/panes/news_holder_win.h"
#include "gadget/panes/pane_test_fixture_win.h"

namespace {

iaNews Notice(int32_t id, int64_t time, std::string title, std::string text = "本文") {
    iaNews item;
    item.id = id;
    item.time = time;
    item.title = std::move(title);
    item.text = std::move(text);
    return item;
}

using PaneTest = PaneTestFixture;

// Three items are inserted oldest first, so index 0 is the video (id 3), index 1 the item with id
// 2 and index 2 the one with id 1. The pane starts with index 0 selected.
class NewsHolderTest : public PaneTest {
  protected:
    void SetUp() override {
        PaneTest::SetUp();
        iaNews video = Notice(3, kTime, "動画で見る今週の相場",
                              "<iframe src=https://www.youtube.com/embed/abcdefghijk "
                              "frameborder=\"0\"></iframe>");
        video.video = true;
        newsStore.Insert(Notice(1, kTime - 120, "日銀、政策金利を据え置き"));
        newsStore.Insert(Notice(2, kTime - 60, "米雇用統計、予想を上回る"));
        newsStore.Insert(video);
        news.Setup(gadget, 2, 70, 240, 500, true);
    }

    // Declared before the pane because members are initialised in this order and the pane is built
    // from the store, the page and the configured address.
    NewsStore newsStore{kNewsStoreKind};
    int page = 0;
    const Config config;
    NewsHolder news{{newsStore, page, config.videoBaseUrl}};
};

TEST_F(NewsHolderTest, DrawsDatesTitlesAndThePageBar) {
    news.Draw(picture);
    const RECT detail = news.BrowserRect();
    EXPECT_EQ(detail.left, 12);
    EXPECT_EQ(detail.right, 232);
    EXPECT_EQ(detail.bottom - detail.top, 140);
    // One title line between the first date line (86 to 98) and the detail area.
    EXPECT_GT(detail.top, 98 + 6);
    // The exact height of the title is left to the font and only bounded: the date line ends at
    // 98, the title takes at most 36, and a gap of 6 comes before the detail area.
    EXPECT_LE(detail.top, 98 + 36 + 6);

    EXPECT_TRUE(HasPixel({12, 86, 232, 98}, RGB(200, 200, 141)));
    EXPECT_TRUE(HasPixel({12, 98, 232, detail.top}, RGB(255, 255, 255)));
    EXPECT_FALSE(HasPixel(detail, RGB(255, 255, 255)));  // kept for the browser control
    // Opposite corners of the page bar's frame, from 60,424 to 179,442; one pixel further in is
    // already black, so the frame is one pixel thick.
    EXPECT_EQ(GetPixel(picture, 60, 424), RGB(174, 174, 174));
    EXPECT_EQ(GetPixel(picture, 179, 442), RGB(174, 174, 174));
    EXPECT_EQ(GetPixel(picture, 61, 425), RGB(0, 0, 0));
    EXPECT_TRUE(HasPixel({63, 427, 177, 440}, RGB(255, 255, 255)));  // "1/1"
}

TEST_F(NewsHolderTest, HiddenPaneDrawsAndTakesNothing) {
    news.Draw(picture);
    // The position is taken while the pane is shown, and the check below proves that the point
    // reacts, so its silence after Hide means something.
    const POINT second = Screen(14, news.BrowserRect().bottom + 24 + 3);
    ASSERT_TRUE(news.WantsHandCursor(second));
    news.Hide();
    RECT all = {0, 0, kWidth, kHeight};
    // Wipes the earlier drawing, whose page bar frame would otherwise be found in the picture.
    FillRect(picture, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    news.Draw(picture);
    EXPECT_FALSE(HasPixel({0, 70, kWidth, kHeight}, RGB(174, 174, 174)));
    EXPECT_FALSE(news.IsOverActiveArea(Screen(14, 100)));
    EXPECT_FALSE(news.WantsHandCursor(second));
    news.OnLButtonDown(Screen(14, 100));
    EXPECT_FALSE(news.OnLButtonUp(Screen(14, 100)));
}

TEST_F(NewsHolderTest, ClickSelectsWhenPressAndReleaseMeetOnOneTitle) {
    news.Draw(picture);
    const RECT detail = news.BrowserRect();
    // The second item's title follows the detail area, its date line and the gaps.
    const POINT first = Screen(14, 100);
    const POINT second = Screen(14, detail.bottom + 24 + 3);
    const POINT dateLine = Screen(14, 90);
    EXPECT_TRUE(news.IsOverActiveArea(first));
    EXPECT_TRUE(news.IsOverActiveArea(second));
    EXPECT_FALSE(news.IsOverActiveArea(dateLine));
    EXPECT_FALSE(news.IsOverActiveArea(Screen(100, detail.top + 50)));
    EXPECT_FALSE(news.WantsHandCursor(first));  // the selected item
    EXPECT_TRUE(news.WantsHandCursor(second));
    EXPECT_FALSE(news.WantsHandCursor(dateLine));

    // A press on one title and a release on another is no choice: OnLButtonUp returns false and
    // the selection stays at 0.
    news.OnLButtonDown(second);
    EXPECT_FALSE(news.OnLButtonUp(first));
    EXPECT_EQ(news.Selected(), 0);

    news.OnLButtonDown(second);
    EXPECT_TRUE(news.OnLButtonUp(second));
    EXPECT_EQ(news.Selected(), 1);
    news.Draw(picture);
    // Without the first item's detail area the second title moves up; the area follows it.
    const RECT moved = news.BrowserRect();
    // The area now follows two titles instead of one, so it starts lower than before, yet above
    // its old end because the 140 pixels of the first item's area are gone.
    EXPECT_GT(moved.top, detail.top);
    EXPECT_LT(moved.top, detail.bottom);
    EXPECT_TRUE(news.IsOverActiveArea(Screen(14, moved.top - 6 - 2)));
    EXPECT_FALSE(news.IsOverActiveArea(second));
}

TEST_F(NewsHolderTest, VideoIconIsClickableOnlyUnderAVideoItem) {
    news.Draw(picture);
    const RECT detail = news.BrowserRect();
    // The icon sits under the right end of the detail area: 2 pixels of gap, then 9 down and 9 in
    // from the edge to land within it.
    const POINT icon = Screen(detail.right - 9, detail.bottom + 2 + 9);
    EXPECT_TRUE(news.IsOverActiveArea(icon));
    EXPECT_TRUE(news.WantsHandCursor(icon));

    news.SetSelected(1);
    news.Draw(picture);
    const RECT plain = news.BrowserRect();
    EXPECT_FALSE(news.IsOverActiveArea(Screen(plain.right - 9, plain.bottom + 2 + 9)));
    // The old place is tried too, since a clickable area left from the previous drawing would
    // still answer there.
    EXPECT_FALSE(news.IsOverActiveArea(icon));
    EXPECT_FALSE(news.WantsHandCursor(icon));
}

TEST_F(NewsHolderTest, BrowserRectFollowsTheStoreBeforeTheNextPaint) {
    news.Draw(picture);
    EXPECT_NE(news.BrowserRect().bottom, 0);
    newsStore.Clear();
    // No Draw in between: the rectangle must come from the store as it is now, or the browser
    // control would stay over an empty pane. No height means nothing to show.
    const RECT none = news.BrowserRect();
    EXPECT_EQ(none.bottom - none.top, 0);
}

// A page of five titles of several lines: with a detail area, not every item fits above the
// page bar.
class FullNewsPageTest : public PaneTest {
  protected:
    void SetUp() override {
        PaneTest::SetUp();
        for (int32_t id = 0; id < 5; ++id) {
            // One time for all, so that every date line is the same text.
            newsStore.Insert(Notice(id, kTime,
                                    "日銀、金融政策決定会合で政策金利を据え置き　総裁は会見で"
                                    "追加利上げの時期に慎重な姿勢を示し、円相場は一時下落した"));
        }
        news.Setup(gadget, 2, 70, 240, 500, true);
    }

    // The runs of adjacent rows of `area` that hold `colour`, as [top, bottom) pairs.
    std::vector<std::pair<int, int>> RowRuns(const RECT& area, COLORREF colour) const {
        std::vector<std::pair<int, int>> runs;
        for (int y = area.top; y < area.bottom; ++y) {
            if (!HasPixel({area.left, y, area.right, y + 1}, colour)) {
                continue;
            }
            // Runs are half-open, so a run that ends at y continues with this row: coloured rows
            // 86 to 97 give (86, 98), and after a row without the colour a new run starts.
            if (!runs.empty() && runs.back().second == y) {
                runs.back().second = y + 1;
            } else {
                runs.emplace_back(y, y + 1);
            }
        }
        return runs;
    }

    NewsStore newsStore{kNewsStoreKind};
    int page = 0;
    const Config config;
    NewsHolder news{{newsStore, page, config.videoBaseUrl}};
};

TEST_F(FullNewsPageTest, EachSelectionShowsItsWholeDetailUnderItsTitleAndOnlyWholeItems) {
    const int itemsEnd = kNewsPageBar.top - kPageBarClearance;
    for (int selected = 0; selected < 5; ++selected) {
        SCOPED_TRACE(selected);
        // The picture keeps what the last selection drew, and old date lines would be counted with
        // the new ones.
        Blank();
        news.SetSelected(selected);
        news.Draw(picture);
        const RECT detail = news.BrowserRect();
        EXPECT_EQ(detail.right - detail.left, kNewsDetailWidth);
        EXPECT_EQ(detail.bottom - detail.top, kNewsDetailHeight);
        EXPECT_LE(detail.bottom, itemsEnd);
        // The selected title ends just above its detail area.
        const int titleEnd = detail.top - kNewsDetailGap;
        EXPECT_TRUE(HasPixel({12, titleEnd - 8, 232, titleEnd}, RGB(255, 255, 255)));
        // Every date line drawn is whole: as tall as the first.
        const std::vector<std::pair<int, int>> dates =
            RowRuns({12, 70, 232, kNewsPageBar.top}, RGB(200, 200, 141));
        ASSERT_GE(dates.size(), 2u);
        for (const auto& [top, bottom] : dates) {
            // A date line cut off at the page bar would give a shorter run than the first one.
            EXPECT_EQ(bottom - top, dates.front().second - dates.front().first) << "at " << top;
        }
    }
}

// Index 0 is the newer notice, id 2, and index 1 the older, id 1. Both start unread.
class EtcHolderTest : public PaneTest {
  protected:
    void SetUp() override {
        PaneTest::SetUp();
        noticeStore.Insert(Notice(1, kTime - 60, "メンテナンスのお知らせ"));
        noticeStore.Insert(Notice(2, kTime, "新しい配信者のお知らせ"));
        notices.Setup(gadget, 2, 70, 220, 500, true);
    }

    // Lies in the fixture's own folder and does not exist until the pane saves, so its presence
    // shows whether a save took place.
    std::string StorePath() const { return folder.Path() + "notices.dat"; }

    NewsStore noticeStore{kNoticeStoreKind};
    SaveReport saves{folder.Path()};
    EtcHolder notices{{noticeStore, StorePath(), saves}};
};

TEST_F(EtcHolderTest, ShowingAnUnreadNoticeReadsItAndSavesTheStore) {
    notices.SetShown(1);
    notices.Draw(picture);
    EXPECT_FALSE(noticeStore.Newest(1)->unread);
    EXPECT_TRUE(noticeStore.Newest(0)->unread);
    // A second store loaded from the file proves that the read mark reached the disk and not just
    // memory.
    NewsStore saved(kNoticeStoreKind);
    saved.Load(StorePath());
    ASSERT_EQ(saved.Size(), 2u);
    EXPECT_FALSE(saved.Newest(1)->unread);
    EXPECT_TRUE(saved.Newest(0)->unread);

    EXPECT_TRUE(HasPixel({12, 80, 232, 104}, RGB(255, 255, 255)));   // header
    EXPECT_TRUE(HasPixel({12, 100, 232, 124}, RGB(255, 255, 255)));  // title
    EXPECT_TRUE(HasPixel({12, 124, 232, 142}, RGB(200, 200, 141)));  // status line
}

TEST_F(EtcHolderTest, HiddenOrMissingNoticeReadsNothing) {
    notices.Hide();
    notices.Draw(picture);
    EXPECT_TRUE(noticeStore.Newest(0)->unread);
    EXPECT_FALSE(os::PathExists(StorePath()));

    notices.Show();
    // Index 2 is one past the two notices: the pane draws its header but has nothing to mark as
    // read or to save.
    notices.SetShown(2);
    notices.Draw(picture);
    EXPECT_TRUE(HasPixel({12, 80, 232, 100}, RGB(255, 255, 255)));  // the header still
    EXPECT_FALSE(HasPixel({12, 100, 232, 124}, RGB(255, 255, 255)));
    EXPECT_FALSE(HasPixel({12, 124, 232, 142}, RGB(200, 200, 141)));
    EXPECT_FALSE(os::PathExists(StorePath()));
}

TEST_F(EtcHolderTest, BrowserRectIsTheBodyAreaOfThePane) {
    // No Draw is needed first: the area follows from the place given to Setup, 2 + 10 and 70 + 70,
    // and is 220 by 150.
    const RECT body = notices.BrowserRect();
    EXPECT_EQ(body.left, 12);
    EXPECT_EQ(body.top, 140);
    EXPECT_EQ(body.right, 232);
    EXPECT_EQ(body.bottom, 290);
}

}  // namespace
