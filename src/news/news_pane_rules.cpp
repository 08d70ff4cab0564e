#include "news/news_pane_rules.h"

#include <algorithm>
#include <cstdio>

#include "common/os.h"
#include "common/text.h"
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

bool MayGoToTheShell(unsigned char byte) {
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
        const iaNews* item =
            store.Newest(static_cast<size_t>(page) * kNewsPerPage + static_cast<size_t>(i));
        if (item == nullptr) {
            break;
        }
        items.push_back(item);
    }
    return items;
}

const iaNews* SeeNotice(NewsStore& store, int shownIndex, const std::string& storePath) {
    if (shownIndex < 0) {
        return nullptr;
    }
    iaNews* notice = store.Newest(static_cast<size_t>(shownIndex));
    if (notice != nullptr && notice->unread) {
        notice->unread = false;
        store.Save(storePath);
    }
    return notice;
}

std::string BuildVideoAddress(std::string_view body, std::string_view videoBaseUrl) {
    std::string afterSrc(body);
    std::string ignored;
    text::Cut(afterSrc, ignored, "src=");

    std::string rest = afterSrc;
    std::string embed = afterSrc;
    text::Cut(rest, embed, " ");

    std::string id = embed;
    text::Cut(id, ignored, std::string(SiteRoot(videoBaseUrl)) + "/embed/");

    return WatchPrefix(videoBaseUrl) + id;
}

bool IsOpenableVideoAddress(std::string_view address, std::string_view videoBaseUrl) {
    const std::string prefix = WatchPrefix(videoBaseUrl);
    return address.size() > prefix.size() && address.starts_with(prefix) &&
           std::all_of(address.begin(), address.end(),
                       [](char c) { return MayGoToTheShell(static_cast<unsigned char>(c)); });
}

int FittedTitleHeight(int measuredHeight, int lineHeight) {
    int limit = kNewsTitleHeight;
    if (lineHeight > 0) {
        limit = std::max(1, kNewsTitleHeight / lineHeight) * lineHeight;
    }
    return std::clamp(measuredHeight, 0, limit);
}

NewsLayout LayOutNews(int paneX, int paneY, const std::vector<TitleExtent>& titles, int selected,
                      bool selectedIsVideo) {
    const int left = paneX + kNewsItemsLeft;
    const int detailLimit = kNewsPageBar.top - kPageBarClearance - kVideoIconBox - kVideoIconGap;
    NewsLayout layout;
    int top = paneY + kNewsItemsTop;
    for (size_t i = 0; i < titles.size(); ++i) {
        NewsItemBoxes boxes;
        boxes.date = PaneBox::At(left, top, kNewsTextWidth, kNewsDateHeight);
        boxes.title = PaneBox::At(left, boxes.date.bottom, kNewsTextWidth, titles[i].height);
        boxes.hit = PaneBox::At(left, boxes.date.bottom,
                                std::clamp(titles[i].width, 0, kNewsTextWidth), titles[i].height);
        top = boxes.title.bottom + kNewsItemGap;
        if (static_cast<int>(i) == selected) {
            const int detailTop = boxes.title.bottom + kNewsDetailGap;
            const int detailBottom =
                std::max(detailTop, std::min(detailTop + kNewsDetailHeight, detailLimit));
            layout.browser = {left, detailTop, left + kNewsDetailWidth, detailBottom};
            top += layout.browser.Height() + kNewsDetailGap;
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

int NewsTargetAt(const NewsLayout& layout, int x, int y) {
    for (size_t i = 0; i < layout.items.size(); ++i) {
        if (layout.items[i].hit.Contains(x, y)) {
            return static_cast<int>(i);
        }
    }
    if (layout.videoIcon && layout.videoIcon->Contains(x, y)) {
        return kVideoIconTarget;
    }
    return kNoNewsTarget;
}

void NewsPointer::Select(int index) {
    selected_ = std::clamp(index, 0, kNewsPerPage - 1);
}

bool NewsPointer::ShowsHand(int target) const {
    return target == kVideoIconTarget ||
           (target >= 0 && target < kNewsPerPage && target != selected_);
}

NewsRelease NewsPointer::Release(int target) {
    const int pressed = pressed_;
    pressed_ = kNoNewsTarget;
    if (target == kNoNewsTarget || target != pressed) {
        return NewsRelease::Nothing;
    }
    if (target == kVideoIconTarget) {
        return NewsRelease::OpenVideo;
    }
    selected_ = target;
    return NewsRelease::Selected;
}
