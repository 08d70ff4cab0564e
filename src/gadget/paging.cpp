/*
 * Works out the neighbouring position from the one given and keeps no state between calls.
 */
#include "gadget/paging.h"

#include "news/news_page.h"

std::optional<int> NextNewsPage(int page, size_t newsCount) {
    // Rounds up, so 11 items at five a page make 3 pages, and page 2 has no next.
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
    if (static_cast<size_t>(shown) + 1 < noticeCount) {
        return shown + 1;
    }
    return std::nullopt;
}
