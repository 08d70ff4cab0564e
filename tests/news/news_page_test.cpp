/*
 * Checks how an HTML page is made from the stored items and written to disk. PageContent picks the
 * body for a selection, PageText wraps it in the fixed page text, and BuildPage joins both steps
 * and writes the file with disk line ends. The fixtures build on each other: PageContentTest fills
 * the two stores, and BuildPageTest adds a temporary folder and resets injected write faults. The
 * paging functions are index arithmetic on a page or notice number and a count, so they need no
 * store.
 */
#include "news/news_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/os.h"
#include "news_test_support.h"
#include "support/temp_folder.h"

namespace {

// The page up to the body's margin, byte for byte.
const std::string kPageStart =
    "<!-- saved from url=(0014)about:internet -->\n"
    "<html><head>"
    "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=11\">"
    "<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">"
    "<link rel=\"stylesheet\" type=\"text/css\" href=\"zr.css\">"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift-JIS\" /></head>"
    "<body style=\"font-size: 9pt; color: white; background-image: url(../system/htmlbg.png); "
    "background-repeat: repeat; line-height: 160%; ";
// The body's style ends in one of these two strings. PageText takes the second when the content
// contains the marker.
const std::string kMargins = "margin: 4px; ";
const std::string kNoMarginsNoScrollBars = "margin: 0px; overflow-x: hidden; overflow-y: hidden; ";

struct PageCase {
    const char* name;
    std::string content;
    std::string marker;
    std::string style;
};

// The marker search is case-sensitive, so "YouTube" does not match "youtube". An empty marker has
// to count as absent, although a plain substring search would find it in any text.
TEST(NewsPageTest, PageTextAroundTheContent) {
    const std::string embed =
        "<iframe width=\"220\" height=\"140\" src=\"https://www.youtube.com/embed/abc\" ></iframe>";
    const std::vector<PageCase> cases = {
        {"ordinary body", "<p>日銀が<b>政策金利</b>を据え置き</p>", "youtube", kMargins},
        {"video body", embed, "youtube", kNoMarginsNoScrollBars},
        {"marker is case-sensitive", "<p>YouTube で配信</p>", "youtube", kMargins},
        {"another site's marker", embed, "vimeo", kMargins},
        {"empty content", "", "youtube", kMargins},
        {"an empty marker matches nothing", embed, "", kMargins},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PageText(c.content, c.marker),
                  kPageStart + c.style + "\">" + c.content + "</body></html>");
    }
}

// The stores differ in size and in body text, so a result tells both the store and the item it
// came from.
class PageContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < 12; ++i) {  // body "news<i>", i = 0 the oldest
            iaNews item = Item(i, 1000 + i);
            item.text = "news" + std::to_string(i);
            newsStore.Insert(item);
        }
        for (int i = 0; i < 3; ++i) {
            iaNews item = Item(i, 1000 + i);
            item.text = "notice" + std::to_string(i);
            noticeStore.Insert(item);
        }
    }

    NewsStore newsStore{kNewsStoreKind};
    NewsStore noticeStore{kNoticeStoreKind};
};

struct ContentCase {
    PageSelection selection;
    std::string content;
};

// The news index counts from the newest as newsPage * 5 + selectedNews: page 1, item 2 is index 7,
// and among 12 items that is 11 - 7 = 4, "news4". Notices go by shownNotice alone, whatever the
// news fields hold. An index outside the store gives empty content.
TEST_F(PageContentTest, ShowsTheSelectedItemOfTheView) {
    const std::string messages = "　送信者：メッセージ<br>\n<br>\n";
    const std::vector<ContentCase> cases = {
        {{ViewMode::News, 0, 0, 2}, "news11"},     {{ViewMode::News, 0, 4, 0}, "news7"},
        {{ViewMode::News, 1, 2, 0}, "news4"},      {{ViewMode::News, 2, 1, 0}, "news0"},
        {{ViewMode::News, 2, 2, 0}, ""},  // past the oldest item
        {{ViewMode::News, 0, -1, 0}, ""},          {{ViewMode::Notices, 1, 1, 0}, "notice2"},
        {{ViewMode::Notices, 0, 0, 2}, "notice0"}, {{ViewMode::Notices, 0, 0, 3}, ""},
        {{ViewMode::Signals, 0, 0, 0}, messages},  {{ViewMode::Calendar, 0, 0, 0}, ""},
        {{ViewMode::IndexOnly, 0, 0, 0}, ""},
    };
    for (const ContentCase& c : cases) {
        const PageSelection& s = c.selection;
        EXPECT_EQ(PageContent(s, newsStore, noticeStore, messages), c.content)
            << "view " << static_cast<int>(s.view) << ", page " << s.newsPage << ", news "
            << s.selectedNews << ", notice " << s.shownNotice;
    }
}

class BuildPageTest : public PageContentTest {
  protected:
    // The injected fault outlives the test object, so a test that stops at a failed ASSERT would
    // otherwise pass it on to the next one.
    void TearDown() override { os::testing::InjectWriteFault(os::testing::WriteFault::None, 0); }

    // folder has to stay ahead of pagePath, whose initialiser calls it: members are built in
    // declaration order.
    TempFolder folder;
    std::string pagePath = folder.File("ialweb.dat");
};

TEST_F(BuildPageTest, WritesThePageAsATextFile) {
    ASSERT_TRUE(BuildPage(pagePath, {ViewMode::Signals}, newsStore, noticeStore,
                          "　A：一<br>\n<br>\n", "youtube"));
    const std::string onDisk = ReadBytes(pagePath);
    EXPECT_EQ(onDisk, files::ToDiskText(PageText("　A：一<br>\n<br>\n", "youtube")));
    // The literal \r\n checks do not go through ToDiskText, so they would also catch a mistake
    // that BuildPage and ToDiskText have in common.
    EXPECT_EQ(onDisk.rfind("<!-- saved from url=(0014)about:internet -->\r\n<html><head>", 0), 0u);
    EXPECT_NE(onDisk.find("　A：一<br>\r\n<br>\r\n</body></html>"), std::string::npos);
    EXPECT_FALSE(os::PathExists(pagePath + ".tmp"));

    ASSERT_TRUE(BuildPage(pagePath, {ViewMode::News, 0, 1}, newsStore, noticeStore, "", "x"));
    EXPECT_EQ(ReadBytes(pagePath), files::ToDiskText(PageText("news10", "x")));
}

TEST_F(BuildPageTest, APageThatCannotBeWrittenLeavesThePreviousOne) {
    // This page holds notice2 while the failing one would hold news11, so equal bytes mean that
    // the old file survived.
    ASSERT_TRUE(BuildPage(pagePath, {ViewMode::Notices}, newsStore, noticeStore, "", "youtube"));
    const std::string previous = ReadBytes(pagePath);
    os::testing::InjectWriteFault(os::testing::WriteFault::DiskFull, 100);
    EXPECT_FALSE(BuildPage(pagePath, {ViewMode::News}, newsStore, noticeStore, "", "youtube"));
    EXPECT_EQ(ReadBytes(pagePath), previous);
    EXPECT_FALSE(os::PathExists(pagePath + ".tmp"));

    // With the fault cleared, the missing folder is what makes the next call fail.
    os::testing::InjectWriteFault(os::testing::WriteFault::None, 0);
    EXPECT_FALSE(BuildPage(folder.File("missing\\ialweb.dat"), {ViewMode::News}, newsStore,
                           noticeStore, "", "youtube"));
}

// Pages count from 0, so 11 items have pages 0 to 2 and exactly 5 items have page 0 alone. nullopt
// means there is nothing further in that direction, also for an empty store. Index 0 is the newest
// notice, so older ones have higher indexes.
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

}  // namespace
