// The data server's clock as its answers state it: the HTTP "Date" header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Seconds since 1970 UTC of an HTTP date, in any of its three forms:
//   "Sun, 06 Nov 1994 08:49:37 GMT"   (the one servers send today)
//   "Sunday, 06-Nov-94 08:49:37 GMT"  (obsolete; years 70-99 are 19xx, 00-69 20xx)
//   "Sun Nov  6 08:49:37 1994"        (obsolete, as C's asctime writes it)
// Names are case-sensitive, as the format has them; the weekday must be a weekday's name but is
// not checked against the date. Hour 0-23, minute 0-59, second 0-60 (a leap second counts as the
// next minute's first), the day must exist in its month, the year lie in 1970-9999. Nothing may
// come before or after the date. Anything else is nullopt.
std::optional<int64_t> ParseHttpDate(std::string_view value);

// The value, trimmed, of the first header named `name` (any case) in a fetch result that holds
// the status line and headers (the socket path's); nullopt when there is no such header, or for a
// result that is a body alone (the system download's), whatever that body holds.
std::optional<std::string> ResponseHeader(std::string_view result, std::string_view name);

// The Date header of such a result; nullopt as ResponseHeader, or when it cannot be read.
std::optional<int64_t> ResponseDate(std::string_view result);
