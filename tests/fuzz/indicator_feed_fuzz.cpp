// "iadat2.dat", the indicator schedule from the data server, imported into the store as the
// download hands it over: first into an empty store, then once more over what it made (known
// releases refreshed). An import fails exactly when it shows the error; one that succeeds leaves
// a store that its file would give back as it is, whatever bytes the feed's texts held (unless
// a name still holds an escaped "&", which a load decodes once more).
#include <string>
#include <vector>

#include "calendar/indicator_feed.h"
#include "fuzz_support.h"
#include "same_records.h"

namespace {

constexpr int64_t kNow = 1765800000;  // 2025-12-15 12:00 UTC
constexpr int32_t kAlertRank = 3;

class RecordingMessages final : public MessageSink {
  public:
    void ShowError(std::string_view text) override { errors.emplace_back(text); }
    std::vector<std::string> errors;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view feed = fuzz::Text(data, size);
    IndicatorStore store;
    int32_t nextRecordId = 1;
    for (int delivery = 0; delivery < 2; ++delivery) {
        RecordingMessages messages;
        const bool imported = importText(feed, {store, kAlertRank, nextRecordId, kNow, messages});
        FUZZ_CHECK(imported == messages.errors.empty());
        if (imported && !fuzz::AnyNameHoldsAnEscape(store)) {
            IndicatorStore reread(store);
            int32_t rereadNextId = nextRecordId;
            reread.rebuild(kNow, rereadNextId);  // a save and a load, in memory
            FUZZ_CHECK(fuzz::SameRecords(reread, store) && rereadNextId == nextRecordId);
        }
    }
    store.nextAlertCandidate(kNow);
    return 0;
}
