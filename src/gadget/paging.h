// Paging through the news (five items a page) and the notices (one at a time, 0 the newest).
// Each answers the new position, or nothing at either end.
#pragma once

#include <cstddef>
#include <optional>

std::optional<int> NextNewsPage(int page, size_t newsCount);
std::optional<int> PreviousNewsPage(int page);
std::optional<int> NewerNotice(int shown);
std::optional<int> OlderNotice(int shown, size_t noticeCount);
