// The rule every feed body passes before it is applied. Behind a hotel's or a café's captive
// portal every request is answered "200 OK" with the portal's own page, and a transfer cut short
// can look whole; merged as a feed, either would delete what the stores hold. A body that fails
// is taken as a failed fetch: nothing is merged, no store and no fetch time changes. Each feed
// adds the test of its own lines (IsNewsFeed, IsIndicatorFeed, IsPollFeed).
#pragma once

#include <string_view>

// True when the body opens with markup (a tag, "<!DOCTYPE", a comment, "<?xml"), after blanks
// and a UTF-8 byte order mark: a web page, which no feed begins as.
bool IsWebPage(std::string_view body);

// True when the body (the HTTP header cut off) can hold a feed at all: not empty, no web page,
// and ending with a line end (text after the last "\n" is a line cut short).
bool HasWholeFeedLines(std::string_view body);
