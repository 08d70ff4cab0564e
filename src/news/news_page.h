// The page the gadget's browser control shows: the selected news body, the shown notice or the
// message list, wrapped in a fixed head and body style. Written to "system\ialweb.dat" beside
// "zr.css" and "htmlbg.png", which it refers to relatively.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/view_mode.h"
#include "news/news_store.h"

inline constexpr std::string_view kPageFile = "ialweb.dat";

// Put first on the page: the browser control opens it from a local file, where scripts in the
// server's HTML bodies would otherwise run with the local machine's rights; with the mark the
// page gets the internet zone's.
inline constexpr std::string_view kInternetZoneMark =
    "<!-- saved from url=(0014)about:internet -->";

// Items on one page of the news pane.
inline constexpr int kNewsPerPage = 5;

struct PageSelection {
    ViewMode view = ViewMode::Calendar;
    int newsPage = 0;      // 0 = the five newest
    int selectedNews = 0;  // 0-4 on the page
    int shownNotice = 0;   // 0 = the newest
};

// The body to show: in the news view the selected item's, in the notice view the shown
// notice's, in the signals view `messagePage`; empty for other views and missing items.
std::string PageContent(const PageSelection& selection, const NewsStore& newsStore,
                        const NewsStore& noticeStore, std::string_view messagePage);

// The whole page around `content`. A content naming the video site (`videoMarker`, matched
// case-sensitively) fills the page without margins and scroll bars.
std::string PageText(std::string_view content, std::string_view videoMarker);

// Rewrites the page file for the selection. A file that cannot be written is left as it was
// (false). The caller then places and refreshes the browser control.
bool BuildPage(const std::string& pagePath, const PageSelection& selection,
               const NewsStore& newsStore, const NewsStore& noticeStore,
               std::string_view messagePage, std::string_view videoMarker);

// Paging through the news (five items a page) and the notices (one at a time, 0 the newest).
// Each answers the new position, or nothing at either end.
std::optional<int> NextNewsPage(int page, size_t newsCount);
std::optional<int> PreviousNewsPage(int page);
std::optional<int> NewerNotice(int shown);
std::optional<int> OlderNotice(int shown, size_t noticeCount);
