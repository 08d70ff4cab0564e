// The ticked releases to come as an iCalendar file (RFC 5545), so that another calendar (a
// phone's, Outlook) shows them and reminds of them too.
#pragma once

#include <cstdint>
#include <string>

#include "calendar/indicator_store.h"

// One VEVENT for every record the alert scheduler would still sound for: alertOn set, not
// silenced, released after `now`; in store order. Each event:
//   UID "<id>-<releaseTime>@ticklark" (the same release exported again keeps it; a release the
//   feed moved becomes another event), DTSTAMP `now`, DTSTART the release in UTC, DURATION
//   15 minutes, SUMMARY the country's name and the indicator's name ("米国 失業率"),
//   DESCRIPTION "予想:<forecast>" and "前回値:<previous>" on two lines, and a VALARM that
//   displays the summary `leadMinutes` before the release (below 0 counts as 0).
// The result is UTF-8 with CRLF line ends and lines folded at 75 octets, ready to be written to
// a ".ics" file as it is.
std::string ExportTickedReleases(const IndicatorStore& store, int64_t now, int leadMinutes);
