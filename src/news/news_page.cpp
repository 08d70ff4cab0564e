/*
 * Chooses the body for the current view, wraps it in fixed HTML and saves it as the page file;
 * BuildPage runs these three steps in order. Items are addressed by their distance from the
 * newest, so page and selection combine into one index. The paging functions keep no state: they
 * take a position and answer its neighbour, and the caller stores it.
 */
#include "news/news_page.h"

#include "common/files.h"

namespace {

// The selection counts from the newest item; a negative one selects nothing.
const iaNews* NewestOrNone(const NewsStore& store, long long n) {
    return n < 0 ? nullptr : store.Newest(static_cast<size_t>(n));
}

}  // namespace

std::string PageContent(const PageSelection& selection, const NewsStore& newsStore,
                        const NewsStore& noticeStore, std::string_view messagePage) {
    const iaNews* item = nullptr;
    switch (selection.view) {
        case ViewMode::News:
            // Page 2 with selection 3 gives 2 * 5 + 3 = 13, the fourteenth newest item. Widening
            // comes before the multiplication, so a large page number does not overflow int.
            item =
                NewestOrNone(newsStore, static_cast<long long>(selection.newsPage) * kNewsPerPage +
                                            selection.selectedNews);
            break;
        case ViewMode::Notices:
            item = NewestOrNone(noticeStore, selection.shownNotice);
            break;
        case ViewMode::Signals:
            return std::string(messagePage);
        default:
            break;
    }
    return item ? item->text : std::string();
}

std::string PageText(std::string_view content, std::string_view videoMarker) {
    // An empty marker would be found in every content, so it is ruled out first.
    const bool video = !videoMarker.empty() && content.find(videoMarker) != std::string_view::npos;
    std::string page;
    // The extra room is for the fixed markup; a longer page would only cost another allocation.
    page.reserve(content.size() + 640);
    page += kInternetZoneMark;
    page += "\n";
    page += "<html><head>";
    page += "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=11\">";
    page +=
        "<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">"
        "<link rel=\"stylesheet\" type=\"text/css\" href=\"zr.css\">";
    page += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift-JIS\" /></head>";
    page +=
        "<body style=\"font-size: 9pt; color: white; "
        "background-image: url(../system/htmlbg.png); background-repeat: repeat; "
        "line-height: 160%; ";
    page += video ? "margin: 0px; overflow-x: hidden; overflow-y: hidden; " : "margin: 4px; ";
    page += "\">";
    page += content;
    page += "</body></html>";
    return page;
}

bool BuildPage(const std::string& pagePath, const PageSelection& selection,
               const NewsStore& newsStore, const NewsStore& noticeStore,
               std::string_view messagePage, std::string_view videoMarker) {
    const std::string content = PageContent(selection, newsStore, noticeStore, messagePage);
    // Atomic, so the browser never loads a half-written page.
    return files::SaveText(pagePath, PageText(content, videoMarker));
}

std::optional<int> NextNewsPage(int page, size_t newsCount) {
    // Rounds up: 11 items give (11 + 4) / 5 = 3 pages, so page 1 leads to page 2 and page 2 leads
    // nowhere. No items give 0 pages.
    const size_t pages = (newsCount + kNewsPerPage - 1) / kNewsPerPage;
    if (static_cast<size_t>(page) + 1 < pages) {
        return page + 1;
    }
    return std::nullopt;
}

std::optional<int> PreviousNewsPage(int page) {
    return page > 0 ? std::optional<int>(page - 1) : std::nullopt;
}

std::optional<int> NewerNotice(int shown) {
    return shown > 0 ? std::optional<int>(shown - 1) : std::nullopt;
}

std::optional<int> OlderNotice(int shown, size_t noticeCount) {
    // Adding to the index instead of subtracting from the count keeps an empty store from wrapping
    // around: 1 < 0 is false.
    if (static_cast<size_t>(shown) + 1 < noticeCount) {
        return shown + 1;
    }
    return std::nullopt;
}
