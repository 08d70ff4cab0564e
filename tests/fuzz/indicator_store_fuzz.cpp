// "iaindex2.dat", the indicator store, as the gadget loads it. Whatever the file held: every
// loaded record is found by its identity and its id; a rebuild in memory gives what a save and a
// load give; and when no name still holds an escaped "&" (a load decodes it once more), the
// saved file reads back as the same records.
#include <cstdint>
#include <string>

#include "calendar/indicator_store.h"
#include "fuzz_support.h"
#include "same_records.h"

namespace {

constexpr int64_t kNow = 1765800000;  // 2025-12-15 12:00 UTC
constexpr int32_t kFirstFreeId = 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchFile(std::string(kIndicatorStoreFile));
    fuzz::WriteFile(path, fuzz::Text(data, size));
    IndicatorStore store;
    int32_t nextRecordId = kFirstFreeId;
    store.load(path, kNow, nextRecordId);
    for (auto& [time, record] : store.records()) {
        FUZZ_CHECK(record.id != 0);
        FUZZ_CHECK(store.findSame(record) == &record);  // duplicates were dropped
        const IndicatorRecord* byId = store.findById(record.id);
        FUZZ_CHECK(byId != nullptr && byId->id == record.id);
    }
    store.nextAlertCandidate(kNow);

    IndicatorStore rebuilt(store);
    int32_t rebuiltNextId = nextRecordId;
    rebuilt.rebuild(kNow, rebuiltNextId);
    store.save(path);
    IndicatorStore reloaded;
    int32_t reloadedNextId = nextRecordId;
    reloaded.load(path, kNow, reloadedNextId);
    FUZZ_CHECK(fuzz::SameRecords(rebuilt, reloaded) && rebuiltNextId == reloadedNextId);
    if (!fuzz::AnyNameHoldsAnEscape(store)) {
        FUZZ_CHECK(fuzz::SameRecords(store, reloaded) && reloadedNextId == nextRecordId);
    }
    return 0;
}
