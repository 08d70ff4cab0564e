/*
 * Works out what the news and notice panes show and how they answer the mouse, leaving the drawing
 * to the caller. LayOutNews turns title sizes into boxes, NewsTargetAt turns a point into a target
 * through those boxes, and NewsPointer turns a press and release on a target into an action. Item
 * targets are indexes on the page, not positions among the visible boxes, so they still match when
 * the layout starts further down.
 */
#include "news/news_pane_rules.h"

#include <algorithm>
#include <cstdio>

#include "common/os.h"
#include "news/news_page.h"

namespace {

// The base URL without trailing '/', so that "<base>/embed/" has a single slash either way.
std::string_view SiteRoot(std::string_view videoBaseUrl) {
    while (!videoBaseUrl.empty() && videoBaseUrl.back() == '/') {
        videoBaseUrl.remove_suffix(1);
    }
    return videoBaseUrl;
}

std::string WatchPrefix(std::string_view videoBaseUrl) {
    return std::string(SiteRoot(videoBaseUrl)) + "/watch?v=";
}

// A space or control byte ends the address after "src=".
bool EndsEmbedAddress(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// A video id holds letters, digits, '-' and '_'; anything else after it (a closing quote, '?',
// '&', '/', '>') belongs to the markup or to the address's other parts.
bool EndsVideoId(char c) {
    const bool idCharacter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '-' || c == '_';
    return !idCharacter;
}

// `text` up to the first character that `ends` it.
std::string_view UpTo(std::string_view text, bool (*ends)(char)) {
    // Without an ending character find_if returns the end, and the whole text is kept.
    return text.substr(
        0, static_cast<size_t>(std::find_if(text.begin(), text.end(), ends) - text.begin()));
}

bool MayGoToTheShell(unsigned char byte) {
    // A space, control byte or quote could split or end the address on its way to the shell.
    return byte > ' ' && byte != 0x7F && byte != '"' && byte != '\'';
}

}  // namespace

std::string NewsDateLine(int64_t time) {
    const LocalDateTime local = os::UtcToLocal(time);
    char line[64];
    std::snprintf(line, sizeof line, "%d/%02d/%02d %02d：%02d：%02d", local.year, local.month,
                  local.day, local.hour, local.minute, local.second);
    return line;
}

std::string NoticeStatusLine(int64_t time, int shownIndex, size_t noticeCount) {
    char position[64];
    // The index counts from 0 but is shown from 1: index 0 of 7 reads as "1件目(7件中)".
    std::snprintf(position, sizeof position, "　%d件目(%d件中)", shownIndex + 1,
                  static_cast<int>(noticeCount));
    return NewsDateLine(time) + position;
}

int NewsPageCount(size_t newsCount) {
    return static_cast<int>((newsCount + kNewsPerPage - 1) / kNewsPerPage);
}

std::string NewsPageIndicator(int page, size_t newsCount) {
    return std::to_string(page + 1) + "/" + std::to_string(NewsPageCount(newsCount));
}

std::vector<const iaNews*> NewsItemsOnPage(const NewsStore& store, int page) {
    std::vector<const iaNews*> items;
    if (page < 0) {
        return items;
    }
    for (int i = 0; i < kNewsPerPage; ++i) {
        // The first missing item ends the page: with 7 items, page 1 takes indexes 5 and 6 and
        // stops at 7.
        const iaNews* item =
            store.Newest(static_cast<size_t>(page) * kNewsPerPage + static_cast<size_t>(i));
        if (item == nullptr) {
            break;
        }
        items.push_back(item);
    }
    return items;
}

const iaNews* SeeNotice(NewsStore& store, int shownIndex, const std::string& storePath,
                        SaveReport& saves) {
    if (shownIndex < 0) {
        return nullptr;
    }
    iaNews* notice = store.Newest(static_cast<size_t>(shownIndex));
    // Saving only on the change from unread to read spares the store file a rewrite each time the
    // same notice is shown again.
    if (notice != nullptr && notice->unread) {
        notice->unread = false;
        saves.Note(store.Save(storePath));
    }
    return notice;
}

// A body with src="<base>/embed/aB-1?rel=0" is cut at the space after the address, then the id is
// read up to the '?', giving "<base>/watch?v=aB-1". When no id is found the result is the bare
// prefix, which IsOpenableVideoAddress refuses.
std::string BuildVideoAddress(std::string_view body, std::string_view videoBaseUrl) {
    std::string_view embed = body;
    if (const size_t src = embed.find("src="); src != std::string_view::npos) {
        embed.remove_prefix(src + 4);
    }
    embed = UpTo(embed, EndsEmbedAddress);

    std::string_view id;
    const std::string embedPrefix = std::string(SiteRoot(videoBaseUrl)) + "/embed/";
    // Searched for rather than expected at the start, because an opening quote may stand before
    // the address.
    if (const size_t at = embed.find(embedPrefix); at != std::string_view::npos) {
        id = UpTo(embed.substr(at + embedPrefix.size()), EndsVideoId);
    }
    return WatchPrefix(videoBaseUrl) + std::string(id);
}

bool IsOpenableVideoAddress(std::string_view address, std::string_view videoBaseUrl) {
    const std::string prefix = WatchPrefix(videoBaseUrl);
    // Strictly longer than the prefix means that something follows "v=".
    return address.size() > prefix.size() && address.starts_with(prefix) &&
           std::all_of(address.begin(), address.end(),
                       [](char c) { return MayGoToTheShell(static_cast<unsigned char>(c)); });
}

int FittedTitleHeight(int measuredHeight, int lineHeight) {
    int limit = kNewsTitleHeight;
    if (lineHeight > 0) {
        // Rounds the limit down to whole lines so that no line is cut through: a height of 40 with
        // lines of 12 would give 36. One line is allowed even if it is taller than the limit; a
        // line height of 0 skips the division.
        limit = std::max(1, kNewsTitleHeight / lineHeight) * lineHeight;
    }
    return std::clamp(measuredHeight, 0, limit);
}

namespace {

// The items of a page from `first` on, one under the other.
NewsLayout StackItems(int left, int top, const std::vector<TitleExtent>& titles, int first,
                      int selected, bool selectedIsVideo) {
    NewsLayout layout;
    layout.firstShown = first;
    // The index counts on the page, as `selected` does; the item's place in layout.items is i -
    // first.
    for (int i = first; i < static_cast<int>(titles.size()); ++i) {
        const TitleExtent& title = titles[static_cast<size_t>(i)];
        NewsItemBoxes boxes;
        boxes.date = PaneBox::At(left, top, kNewsTextWidth, kNewsDateHeight);
        boxes.title = PaneBox::At(left, boxes.date.bottom, kNewsTextWidth, title.height);
        // Only as wide as the measured title, so the empty space beside a short title does not
        // react to the mouse.
        boxes.hit = PaneBox::At(left, boxes.date.bottom, std::clamp(title.width, 0, kNewsTextWidth),
                                title.height);
        top = boxes.title.bottom + kNewsItemGap;
        if (i == selected) {
            layout.browser = PaneBox::At(left, boxes.title.bottom + kNewsDetailGap,
                                         kNewsDetailWidth, kNewsDetailHeight);
            // Items after the selected one move down by the detail area. The video icon adds
            // nothing to `top`.
            top += kNewsDetailHeight + kNewsDetailGap;
            if (selectedIsVideo) {
                layout.videoIcon = PaneBox::At(layout.browser.right - kVideoIconBox,
                                               layout.browser.bottom + kVideoIconGap, kVideoIconBox,
                                               kVideoIconBox);
            }
        }
        layout.items.push_back(boxes);
    }
    return layout;
}

// How far down the selected item reaches: its detail area and video icon, and the title of the
// item after it, which must stay in sight for the user to step down the page.
int SelectedReach(const NewsLayout& layout, int selected) {
    int reach = layout.videoIcon ? layout.videoIcon->bottom : layout.browser.bottom;
    // Turns a page index into a box index: with item 3 selected and item 2 shown first, box 2 is
    // item 4. The selected item must itself be in the layout, or its browser box is not set.
    const auto next = static_cast<size_t>(selected + 1 - layout.firstShown);
    if (next < layout.items.size()) {
        reach = std::max(reach, layout.items[next].title.bottom);
    }
    return reach;
}

}  // namespace

NewsLayout LayOutNews(int paneX, int paneY, const std::vector<TitleExtent>& titles, int selected,
                      bool selectedIsVideo) {
    const int left = paneX + kNewsItemsLeft;
    const int top = paneY + kNewsItemsTop;
    const int limit = kNewsPageBar.top - kPageBarClearance;
    const bool hasSelection = selected >= 0 && selected < static_cast<int>(titles.size());
    NewsLayout layout = StackItems(left, top, titles, 0, selected, selectedIsVideo);
    // Drops items from the top until the selected one fits or is itself the first. Each step
    // stacks anew, since all boxes move up. This comes before the trimming below, which could
    // remove the next title that SelectedReach measures.
    while (hasSelection && layout.firstShown < selected &&
           SelectedReach(layout, selected) > limit) {
        layout = StackItems(left, top, titles, layout.firstShown + 1, selected, selectedIsVideo);
    }
    // Removes titles that run past the page bar, from the bottom up, but stops at the selected
    // item, which stays even when it does not fit.
    while (!layout.items.empty() && layout.items.back().title.bottom > limit &&
           layout.firstShown + static_cast<int>(layout.items.size()) - 1 != selected) {
        layout.items.pop_back();
    }
    return layout;
}

int NewsTargetAt(const NewsLayout& layout, int x, int y) {
    // Items are tested before the icon, so an item wins where the two overlap.
    for (size_t i = 0; i < layout.items.size(); ++i) {
        if (layout.items[i].hit.Contains(x, y)) {
            return layout.firstShown + static_cast<int>(i);
        }
    }
    if (layout.videoIcon && layout.videoIcon->Contains(x, y)) {
        return kVideoIconTarget;
    }
    return kNoNewsTarget;
}

void NewsPointer::Select(int index) {
    // Bounded by the page size, not by the number of items there, so on a short last page the
    // selection may name a missing item.
    selected_ = std::clamp(index, 0, kNewsPerPage - 1);
}

bool NewsPointer::ShowsHand(int target) const {
    // The selected item gets no hand, since a click would only select it again.
    return target == kVideoIconTarget ||
           (target >= 0 && target < kNewsPerPage && target != selected_);
}

NewsRelease NewsPointer::Release(int target) {
    const int pressed = pressed_;
    // Forgotten before any return, so a press released elsewhere cannot pair with a later release.
    pressed_ = kNoNewsTarget;
    // Press and release must meet on one target: pressing item 1 and releasing on item 2 does
    // nothing.
    if (target == kNoNewsTarget || target != pressed) {
        return NewsRelease::Nothing;
    }
    if (target == kVideoIconTarget) {
        return NewsRelease::OpenVideo;
    }
    selected_ = target;
    return NewsRelease::Selected;
}
