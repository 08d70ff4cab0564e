// How the indicator store scales with two years of releases (about 40,000 records), what the
// one-second alert check, a refill of the filtered day list, the arrival mark and the history
// chart's look-up cost. Prints the figures and the ratios the store must keep: load and import
// within 5 times a plain read-and-split of the same data, the import without its save within 3
// times, the alert check with no due step under 5 microseconds and allocation-free.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "alerts/alert_timing.h"
#include "bench/median_reporter.h"
#include "calendar/day_list.h"
#include "calendar/indicator_arrival.h"
#include "calendar/indicator_feed.h"
#include "calendar/release_history.h"
#include "common/files.h"
#include "common/os.h"

namespace {

std::atomic<long> g_allocations{0};

constexpr int64_t kNow = 1765800000;  // 2025-12-15 12:00 UTC
constexpr int kStoreRecords = 40000;
constexpr int kFeedLines = 3000;

std::string Folder() {
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / "tkl-bench";
        std::filesystem::create_directories(path);
        return path.string() + "/";
    }();
    return folder;
}

std::string StorePath() {
    return Folder() + "iaindex2.dat";
}

std::string IndicatorName(int n) {
    return "指標" + std::to_string(n % 4000) + "・経済統計" + std::to_string(n / 4000);
}

// Two years of releases, about 55 a day, the last ones a little in the future.
void WriteStore() {
    IndicatorStore store;
    int32_t nextId = 1;
    for (int i = 0; i < kStoreRecords; ++i) {
        IndicatorRecord record;
        record.releaseTime = kNow - INDICATOR_RETENTION + 3600 + int64_t{i} * 1570;
        record.name = IndicatorName(i);
        record.country = i % 16;
        record.forecast = "1.5%";
        record.previous = "1.2%";
        record.importance = i % 5 + 1;
        record.alertOn = false;
        store.add(record, nextId);
    }
    store.save(StorePath());
}

// A feed of the coming weeks: a third refreshes known releases, the rest is new.
std::string Feed() {
    std::string feed = "X-Feed: indicator\r\n\r\n";
    char line[256];
    for (int i = 0; i < kFeedLines; ++i) {
        const int known = kStoreRecords - 1000 + i;
        const std::string name = i % 3 == 0 ? IndicatorName(known) : "新規指標" + std::to_string(i);
        std::snprintf(line, sizeof line, "2026/%d/%d##%d:%02d##%d##%s##0##1.0##0.9##0.8##%d\r\n",
                      1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 16, name.c_str(), i % 5 + 1);
        feed += line;
    }
    return feed;
}

void ReadAndSplitStore(benchmark::State& state) {
    for (auto _ : state) {
        std::string text;
        files::ReadWhole(StorePath(), text, files::Mode::Text);
        benchmark::DoNotOptimize(files::SplitLines(text));
    }
}

void LoadStore(benchmark::State& state) {
    IndicatorStore store;
    for (auto _ : state) {
        int32_t nextId = 1;
        store.load(StorePath(), kNow, nextId);
        benchmark::DoNotOptimize(store.size());
    }
}

class SilentMessages : public MessageSink {
  public:
    void ShowError(std::string_view) override { std::abort(); }
};

void ReadAndSplitStoreAndFeed(benchmark::State& state) {
    const std::string feed = Feed();
    for (auto _ : state) {
        std::string text;
        files::ReadWhole(StorePath(), text, files::Mode::Text);
        benchmark::DoNotOptimize(files::SplitLines(text));
        benchmark::DoNotOptimize(files::SplitLines(feed));
    }
}

// The whole import: refresh and add and the rebuild, then, when `save`, the store's save that
// follows.
void Import(benchmark::State& state, bool save) {
    const std::string feed = Feed();
    SilentMessages messages;
    const std::string importPath = Folder() + "import.dat";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(StorePath(), importPath,
                                   std::filesystem::copy_options::overwrite_existing);
        auto store = std::make_unique<IndicatorStore>();
        int32_t nextId = 1;
        store->load(importPath, kNow, nextId);
        state.ResumeTiming();
        importText(feed, {*store, 0, nextId, kNow, messages});
        if (save) {
            store->save(importPath);
        }
        benchmark::DoNotOptimize(store->size());
        state.PauseTiming();
        store.reset();  // freeing the store is not part of the import
        state.ResumeTiming();
    }
}

void ImportFeed(benchmark::State& state) {
    Import(state, true);
}

// The store's own work, apart from the disk.
void ImportFeedWithoutSave(benchmark::State& state) {
    Import(state, false);
}

// Not a goal: the import's save alone (formatting, writing, flushing to the disk, replacing the
// file), which tells the disk's share of the import from the store's own work.
void SaveStore(benchmark::State& state) {
    IndicatorStore store;
    int32_t nextId = 1;
    store.load(StorePath(), kNow, nextId);
    const std::string savePath = Folder() + "save.dat";
    for (auto _ : state) {
        store.save(savePath);
    }
}

class NoSound : public SoundPlayer, public OneShotTimer {
  public:
    void playSound(const std::string&, int) override { std::abort(); }
    void Start(int) override {}
};

class StillClock : public Clock {
  public:
    int64_t Now() const override { return kNow; }
};

void AlertTickWithoutDueStep(benchmark::State& state) {
    IndicatorStore store;
    int32_t nextId = 1;
    store.load(StorePath(), kNow, nextId);
    // The user ticked a release a day ahead: it is the candidate, no step is due yet.
    IndicatorRecord ticked;
    ticked.name = "米・雇用統計";
    ticked.releaseTime = kNow + 86400;
    ticked.alertOn = true;
    store.add(ticked, nextId);
    Settings settings;
    NoSound sound;
    StillClock clock;
    AlertTiming timing({store, settings, sound, clock, sound, StorePath()});
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        timing.alertTick();
    }
    state.counters["allocations"] = static_cast<double>(g_allocations.load() - allocationsBefore);
}

// What every refill of the list walks: the selected day under the user's filter and the days of
// its month with a shown release, over the whole store.
void RefillFilteredDay(benchmark::State& state) {
    IndicatorStore store;
    int32_t nextId = 1;
    store.load(StorePath(), kNow, nextId);
    const ReleaseFilter filter(std::vector<int32_t>{7, 10}, 3);  // Japan and the US, 3 stars
    const CalendarDate day = LocalDateOf(kNow);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ListDay(store, day, filter));
        benchmark::DoNotOptimize(DaysWithShownReleases(store, day.year, day.month, filter));
    }
}

// What opening the history chart asks of the store: the releases of one series among all.
void ReleaseHistoryOfOneSeries(benchmark::State& state) {
    IndicatorStore store;
    int32_t nextId = 1;
    store.load(StorePath(), kNow, nextId);
    const IndicatorRecord& selected = store.records().rbegin()->second;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReleaseHistory(store, selected, kNow));
    }
}

// The arrival mark the gadget works out every second.
void ArrivalMarkEachSecond(benchmark::State& state) {
    int64_t now = kNow;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MarkIndicatorArrival(kNow - 600, ++now));
    }
}

BENCHMARK(ReleaseHistoryOfOneSeries)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(ArrivalMarkEachSecond)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(ReadAndSplitStore)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(LoadStore)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(ReadAndSplitStoreAndFeed)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(ImportFeed)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(ImportFeedWithoutSave)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(AlertTickWithoutDueStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(RefillFilteredDay)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(SaveStore)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

void* operator new(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

int main(int argc, char** argv) {
    WriteStore();
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto& m = reporter.medians;
    const double loadRatio = m["LoadStore"] / m["ReadAndSplitStore"];
    const double importRatio = m["ImportFeed"] / m["ReadAndSplitStoreAndFeed"];
    const double importWithoutSaveRatio =
        m["ImportFeedWithoutSave"] / m["ReadAndSplitStoreAndFeed"];
    const double tickMicroseconds = m["AlertTickWithoutDueStep"];
    const double tickAllocations = reporter.counters["AlertTickWithoutDueStep"]["allocations"];
    std::printf("\n%d records, %d feed lines (medians)\n", kStoreRecords, kFeedLines);
    std::printf("load / read-and-split:          %5.2f  (goal < 5)  %s\n", loadRatio,
                loadRatio < 5 ? "ok" : "MISSED");
    std::printf("import / read-and-split:        %5.2f  (goal < 5)  %s\n", importRatio,
                importRatio < 5 ? "ok" : "MISSED");
    std::printf(
        "  of it the save alone:         %5.2f  (the atomic, flushed write: mostly the disk)\n",
        m["SaveStore"] / m["ReadAndSplitStoreAndFeed"]);
    std::printf("import without the save / read-and-split: %5.2f  (goal < 3)  %s\n",
                importWithoutSaveRatio, importWithoutSaveRatio < 3 ? "ok" : "MISSED");
    std::printf("alert tick, no due step:        %5.2f us (goal < 5)  %s\n", tickMicroseconds,
                tickMicroseconds < 5 ? "ok" : "MISSED");
    std::printf("alert tick allocations:         %5.0f  (goal 0)  %s\n", tickAllocations,
                tickAllocations == 0 ? "ok" : "MISSED");
    std::filesystem::remove_all(Folder());
    return 0;
}
