// What the news and notice panes show and how the news pane answers the pointer, apart from the
// drawing: the texts, where the items go, which item a point hits, what a press and release do,
// and the video address a news body leads to. Positions are the gadget's client coordinates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/save_report.h"
#include "news/news_store.h"

// A rectangle; the left and top edges belong to it, the right and bottom ones do not.
struct PaneBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr PaneBox At(int x, int y, int width, int height) {
        return {x, y, x + width, y + height};
    }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const PaneBox&) const = default;
};

// "2025/12/15 21：00：00", the item's local time with full-width colons.
std::string NewsDateLine(int64_t time);

// The date line followed by "　<n>件目(<count>件中)", n counted from 1.
std::string NoticeStatusLine(int64_t time, int shownIndex, size_t noticeCount);

// Five items a page, the last page possibly shorter; no news makes no page.
int NewsPageCount(size_t newsCount);
// "<page + 1>/<pages>": "3/3" on the last of three pages, "1/0" without news.
std::string NewsPageIndicator(int page, size_t newsCount);

// The items of the page from the newest, stopping at the first that is missing.
std::vector<const iaNews*> NewsItemsOnPage(const NewsStore& store, int page);

// The shown notice (0 = the newest), or none. Seeing a notice reads it: an unread one is marked
// read and the store saved at once, so the mark survives a crash; the save reports to `saves`.
const iaNews* SeeNotice(NewsStore& store, int shownIndex, const std::string& storePath,
                        SaveReport& saves);

// The watch address for the embedded video of a news body: the text after the first "src=" (the
// whole body without one) up to the next space or control byte is the embed address; the id
// follows the site's embed prefix ("<base>/embed/") in it and runs as long as it holds letters,
// digits, '-' and '_', so a closing quote or the address's parameters are left out. The id goes
// after the site's watch prefix ("<base>/watch?v="). Without the embed prefix the id is empty,
// which names no video. A trailing '/' of the base URL is ignored.
std::string BuildVideoAddress(std::string_view body, std::string_view videoBaseUrl);

// True when the address may go to the shell: it begins with the site's watch prefix, names a
// video, and has no quote, space or control character. The body comes from the server, and the
// shell must get one plain web address, not a command line or a file.
bool IsOpenableVideoAddress(std::string_view address, std::string_view videoBaseUrl);

// Layout of the news pane, relative to the pane's corner where not said otherwise.
inline constexpr int kNewsItemsLeft = 10;
inline constexpr int kNewsItemsTop = 16;
inline constexpr int kNewsItemGap = 12;  // between an item's title and the next date line
inline constexpr int kNewsTextWidth = 220;
inline constexpr int kNewsDateHeight = 12;
inline constexpr int kNewsTitleHeight = 36;  // at most; a title shows the lines that fit whole
inline constexpr int kNewsDetailWidth = 220;
inline constexpr int kNewsDetailHeight = 140;
inline constexpr int kNewsDetailGap = 6;  // above and below the detail area
inline constexpr int kVideoIconBox = 18;
inline constexpr int kVideoIconSize = 16;  // drawn at the box's corner
inline constexpr int kVideoIconGap = 2;    // between the detail area and the icon
// The page indicator, in client coordinates.
inline constexpr PaneBox kNewsPageBar = PaneBox::At(60, 424, 120, 19);
// Items, the detail area and the video icon under it end this far above the page bar, so that
// the browser control never covers the page buttons and nothing is drawn beneath them.
inline constexpr int kPageBarClearance = 2;

// The height a title gets: its wrapped height, cut to the whole lines that fit the title
// rectangle (one line at least).
int FittedTitleHeight(int measuredHeight, int lineHeight);

// A title's wrapped size in the title rectangle's width, its height already fitted.
struct TitleExtent {
    int width = 0;
    int height = 0;
};

struct NewsItemBoxes {
    PaneBox date;   // the date line
    PaneBox title;  // where the title is drawn, the full text width
    PaneBox hit;    // the title's measured rectangle: what a click must hit
};

struct NewsLayout {
    int firstShown = 0;                // the page's item that items[0] shows
    std::vector<NewsItemBoxes> items;  // the items shown, each whole
    PaneBox browser;                   // the detail area; empty when nothing is selected
    std::optional<PaneBox> videoIcon;  // only for a selected video item
};

// Places the items of a page (their titles measured in order, newest first) in a pane whose
// corner is (paneX, paneY): each item's date line, then its title, then the gap; the detail
// area, kNewsDetailWidth x kNewsDetailHeight, below the selected item's title, and below that
// area's right end the video icon when the selected item carries a video. Everything ends above
// the page bar: when the selected item's detail area, its icon or the title of the item after it
// would not, the list starts at a later item, as few items later as that takes, so the detail
// stays whole under its own title and every item can still be reached by selecting the first or
// last one shown. Items after the selected one that would not end above the page bar are left
// out, never drawn in part.
NewsLayout LayOutNews(int paneX, int paneY, const std::vector<TitleExtent>& titles, int selected,
                      bool selectedIsVideo);

// What the pointer can be on in the news pane.
inline constexpr int kNoNewsTarget = -1;
inline constexpr int kVideoIconTarget = 999;

// The page's item (0-4) whose shown title contains the point, kVideoIconTarget on the video icon,
// else kNoNewsTarget.
int NewsTargetAt(const NewsLayout& layout, int x, int y);

enum class NewsRelease {
    Nothing,
    Selected,   // a new selection: the window rebuilds the page and redraws the pane
    OpenVideo,  // open the selected item's video
};

// The news pane's selection and pressed target. A click acts only when the button goes down and
// up on the same target.
class NewsPointer {
  public:
    int Selected() const { return selected_; }
    // 0-4; other values are brought into that range.
    void Select(int index);
    int Pressed() const { return pressed_; }

    // The hand shows over an item other than the selected one and over the video icon.
    bool ShowsHand(int target) const;
    void Press(int target) { pressed_ = target; }
    // Every release ends the press.
    NewsRelease Release(int target);

  private:
    int selected_ = 0;
    int pressed_ = kNoNewsTarget;
};
