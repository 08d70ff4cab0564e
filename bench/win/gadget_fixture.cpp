/*
 * Fills an indicator store and a settings object in memory, then saves both and a small ini file
 * into the given program folders. Record fields are computed from the record's index and the given
 * time, so equal arguments give equal records. Settings are saved after the loop because each add
 * is handed their nextRecordId.
 */
#include "bench/win/gadget_fixture.h"

#include <array>
#include <string>

#include "app/terms.h"
#include "calendar/indicator_store.h"
#include "common/config.h"
#include "common/files.h"
#include "model/settings_file.h"

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kFirstReleaseBeforeNow = 700 * kDay;
// About 55 releases a day: 40,000 of them span the two years the store keeps.
constexpr int64_t kReleaseSpacing = 1570;
constexpr int kCountries = 16;

constexpr std::array<const char*, 8> kSubjects = {
    "消費者物価指数", "非農業部門雇用者数", "小売売上高", "GDP速報値",
    "製造業PMI",      "政策金利発表",       "貿易収支",   "鉱工業生産"};
constexpr std::array<const char*, 4> kQualifiers = {"（前月比）", "（前年比）", "",
                                                    "・季節調整済み（改定値）"};

// Unique per release: the store keeps only the first of two releases with the same name and
// country, as a feed names each month's release apart.
std::string ReleaseName(int n) {
    // The round and the subject together identify n: 13 gives round 1 and subject 5, with
    // qualifier 1. Qualifiers alone would repeat after 32 names.
    const int round = n / static_cast<int>(kSubjects.size());
    return std::string(kSubjects[n % kSubjects.size()]) + kQualifiers[round % kQualifiers.size()] +
           "・第" + std::to_string(round) + "回";
}

}  // namespace

void WriteGadgetFiles(const ProgramFolders& folders, int64_t now, int records,
                      std::string_view serverUrl) {
    Settings settings;
    settings.termsAcceptedAt = AcceptanceStamp(now);

    IndicatorStore store;
    // With 0 records nothing is added and an empty store is saved, which the memory benchmark uses
    // for comparison.
    for (int i = 0; i < records; ++i) {
        IndicatorRecord record;
        // For 40,000 records the last is 39,999 * 1570 = 62,798,430 s after the first, about 27
        // days past now. With fewer than about 38,500 records no release lies in the future.
        record.releaseTime = now - kFirstReleaseBeforeNow + int64_t{i} * kReleaseSpacing;
        record.name = ReleaseName(i);
        record.country = i % kCountries;
        record.importance = i % 5 + 1;
        record.forecast = std::to_string(i % 7) + ".2%";
        record.previous = std::to_string(i % 5) + ".9%";
        record.actual = record.releaseTime < now ? std::to_string(i % 6) + ".1%" : "";
        record.highlight = i % 11 == 0 ? 1 : 0;
        record.alertOn = record.importance >= 4 && record.releaseTime < now;
        store.add(record, settings.nextRecordId);
    }
    store.save(folders.SettingFile(kIndicatorStoreFile));
    SettingsFile::Save(SettingsFile::Path(folders), settings);

    files::SaveText(folders.RootFile(kConfigFileName),
                    "[server]\nBaseUrl=" + std::string(serverUrl) + "\n");
}
