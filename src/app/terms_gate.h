// Whether the terms of use must be accepted (again) before the program may run.
#pragma once

#include <cstdint>

// True when the stored acceptance time (signed 32-bit seconds since 1970) is earlier than
// 2013-09-04 00:00:00 local time, the date of the terms in force.
bool TermsAcceptanceNeeded(int32_t termsAcceptedAt);

// The value stored on acceptance: the low 32 bits of `now`.
int32_t AcceptanceStamp(int64_t now);
