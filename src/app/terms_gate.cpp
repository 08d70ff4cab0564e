#include "app/terms_gate.h"

#include "common/os.h"

bool TermsAcceptanceNeeded(int32_t termsAcceptedAt) {
    LocalDateTime termsDate;
    termsDate.year = 2013;
    termsDate.month = 9;
    termsDate.day = 4;
    const auto effective = os::LocalToUtc(termsDate);
    // Without a zone to convert with, asking again is the safe answer.
    return !effective || int64_t{termsAcceptedAt} < *effective;
}

int32_t AcceptanceStamp(int64_t now) { return static_cast<int32_t>(static_cast<uint32_t>(now)); }
