// What taking in a news result costs when the store has grown over a long run: a 200-item feed
// merged into 2,000 stored items (find by id, copy, remove the absent ones, save the file).
// Prints the median; the goal is well under 10 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/median_reporter.h"
#include "common/files.h"
#include "news/news_store.h"

namespace {

constexpr int64_t kNow = 1765800000;  // 2025-12-15 12:00 UTC
constexpr int kStoreItems = 2000;
constexpr int kFeedItems = 200;
constexpr int kNewInFeed = 50;

std::string Folder() {
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / "tkl-news-bench";
        std::filesystem::create_directories(path);
        return path.string() + "/";
    }();
    return folder;
}

std::string Body(int n) {
    std::string body =
        "<p>東京外国為替市場でドル円は" + std::to_string(140 + n % 20) + "円台で推移。</p>";
    while (body.size() < 400) {
        body += "<p>市場関係者によると、米雇用統計の発表を控えて様子見ムードが強い。</p>";
    }
    return body;
}

std::string FeedLine(int id, const std::string& title) {
    return std::to_string(id) + "<<>>" + title + "<<>>" + Body(id) + "<<>>-<<>>" +
           std::to_string(kNow - (kStoreItems - id) * 600) + "<<>>\r\n";
}

// The first 2,000 items of the run, one every ten minutes.
std::string GrownFeed() {
    std::string feed = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nZRNEWS\r\n";
    for (int id = 0; id < kStoreItems; ++id) {
        feed += FeedLine(id, "ニュース見出し" + std::to_string(id));
    }
    return feed;
}

// The latest result: the 150 newest stored items (the last ones a scan from the oldest finds),
// some with corrected titles, and 50 new ones.
std::string LatestFeed() {
    std::string feed = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nZRNEWS\r\n";
    for (int id = kStoreItems + kNewInFeed - 1; id >= kStoreItems - (kFeedItems - kNewInFeed);
         --id) {
        feed += FeedLine(id, "ニュース見出し" + std::to_string(id) + (id % 3 ? "" : "（訂正）"));
    }
    return feed;
}

void MergeFeed(benchmark::State& state, bool notices) {
    const std::string path = Folder() + (notices ? "ianews.dat" : "iasnews.dat");
    NewsStore grown(notices ? kNoticeStoreKind : kNewsStoreKind);
    grown.MergeFeed(GrownFeed(), notices, path);
    const std::string latest = LatestFeed();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<NewsStore>(grown);
        state.ResumeTiming();
        store->MergeFeed(latest, notices, path);
        benchmark::DoNotOptimize(store->Size());
        state.PauseTiming();
        store.reset();  // freeing the store is not part of the merge
        state.ResumeTiming();
    }
}

// News stay for the whole run: nothing is removed, 2,050 items are saved.
void MergeNewsFeed(benchmark::State& state) {
    MergeFeed(state, false);
}
// Notices not listed go: 1,850 are removed, 200 saved.
void MergeNoticeFeed(benchmark::State& state) {
    MergeFeed(state, true);
}

// The floor every save stands on: an atomic save flushes the file to the disk, and that wait
// hardly depends on the size.
void SaveOneKilobyte(benchmark::State& state) {
    const std::string path = Folder() + "floor.dat";
    const std::string bytes(1024, 'x');
    for (auto _ : state) {
        benchmark::DoNotOptimize(files::SaveAtomically(path, bytes));
    }
}

BENCHMARK(SaveOneKilobyte)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(MergeNewsFeed)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(MergeNoticeFeed)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf(
        "\n%d-item feed into %d stored items (medians; wall time includes the flush "
        "to the disk, CPU time does not)\n",
        kFeedItems, kStoreItems);
    std::printf("%-16s %6.2f ms wall, %5.2f ms CPU  (the flush floor)\n", "SaveOneKilobyte",
                reporter.medians["SaveOneKilobyte"], reporter.cpuMedians["SaveOneKilobyte"]);
    for (const char* name : {"MergeNewsFeed", "MergeNoticeFeed"}) {
        const double ms = reporter.medians[name];
        std::printf("%-16s %6.2f ms wall, %5.2f ms CPU  (goal < 10 ms wall)  %s\n", name, ms,
                    reporter.cpuMedians[name], ms < 10 ? "ok" : "MISSED");
    }
    std::filesystem::remove_all(Folder());
    return 0;
}
