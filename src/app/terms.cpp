#include "app/terms.h"

#include "common/os.h"

bool TermsAcceptanceNeeded(int32_t termsAcceptedAt) {
    const auto effective = os::LocalToUtc(LocalDateTime{2013, 9, 4});
    // Without a zone to convert with, asking again is the safe answer.
    return !effective || int64_t{termsAcceptedAt} < *effective;
}

int32_t AcceptanceStamp(int64_t now) {
    return static_cast<int32_t>(static_cast<uint32_t>(now));
}
