/*
 * Runs RunDownload against the sample data server and checks what each kind of download does: how
 * long it waits, which cache file it uses, whether its text is converted and what an error status
 * leaves. The ServerDownload fixture joins a real HttpClient and a temporary folder with a sleeper
 * that records waits instead of sleeping, so the delays cost no time. Expected bodies are fetched
 * from the same server through the client directly, each into a cache file of its own.
 */
#include "net/download_job.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "support/sample_server.h"
#include "support/temp_folder.h"

namespace {

class RecordingSleeper : public Sleeper {
  public:
    void Wait(int milliseconds) override {
        // The overlapping jobs below call Wait from two threads on one sleeper, and an unguarded
        // push_back would be a data race.
        const std::lock_guard<std::mutex> lock(mutex);
        waits.push_back(milliseconds);
    }
    std::mutex mutex;
    std::vector<int> waits;
};

TEST(Download, WaitsByKindAndCachesByKind) {
    // Each kind with its delay in milliseconds. No server is needed for this test, as it only asks
    // for delays and paths.
    const std::pair<DownloadKind, int> delays[] = {{DownloadKind::Indicators, 0},
                                                   {DownloadKind::News, 1000},
                                                   {DownloadKind::Notices, 2000},
                                                   {DownloadKind::AccessReport, 5000}};
    for (const auto& [kind, delay] : delays) {
        EXPECT_EQ(DownloadDelayMs(kind), delay) << static_cast<int>(kind);
    }
    TempFolder folder;
    ProgramFolders folders(folder.Path());
    EXPECT_EQ(DownloadCachePath(folders, DownloadKind::AccessReport),
              folders.Root() + "setting\\iaweb999.dat");
    // The clock check is no download of this table, but its cache path comes from the same
    // function.
    EXPECT_EQ(DownloadCachePath(folders, kClockCheckCache), folders.Root() + "setting\\iaweb5.dat");
}

class ServerDownload : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(SampleServerPort(), 0) << "no sample server: run through ctest";
    }

    // Blocks until the download is over and returns its text; an empty string stands for a failed
    // one.
    std::string Run(const std::string& resource, DownloadKind kind) {
        return RunDownload(kind, SampleServerBaseUrl() + resource, client, folders, sleeper);
    }

    // Must stay before `folders`, which is built from its path, as members are initialised in the
    // order of their declaration.
    TempFolder folder;
    ProgramFolders folders{folder.Path()};
    HttpClient client{3000};
    RecordingSleeper sleeper;
};

TEST_F(ServerDownload, EveryKindWaitsItsDelayFirst) {
    Run("acs/aa.php", DownloadKind::AccessReport);
    Run("zrninfo.dat", DownloadKind::Notices);
    Run("iadat2.dat", DownloadKind::Indicators);
    // The waits appear in the order of the calls. The 0 shows that the sleeper is asked even when
    // a kind has no delay.
    EXPECT_EQ(sleeper.waits, (std::vector<int>{5000, 2000, 0}));
}

// The indicator feed is made anew for every request, so the kind-1 jobs here fetch a file that
// stays the same: what matters is the way kind 1 takes.
constexpr char kStableShiftJisFile[] = "zrnhnd_data.dat";

TEST_F(ServerDownload, IndicatorDataComesAsTheBodyAloneUnconverted) {
    std::string reference;
    // The system download keeps the body alone, so its result can be compared byte for byte;
    // equality also shows that nothing was converted.
    ASSERT_TRUE(client.DownloadBySystem(SampleServerBaseUrl() + kStableShiftJisFile, reference,
                                        folder.File("reference.dat")));
    const std::string result = Run(kStableShiftJisFile, DownloadKind::Indicators);
    EXPECT_EQ(result, reference);
    EXPECT_EQ(result.find("HTTP/"), std::string::npos);
}

TEST_F(ServerDownload, NewsIsConvertedFromEucJp) {
    std::string raw;
    // The reference is the raw answer with its headers, before any conversion; the test converts
    // its body itself.
    ASSERT_TRUE(client.FetchUrl(SampleServerBaseUrl() + "zrnnews.dat", folder.File("raw.dat"), raw,
                                HttpVersion::Http10, ""));
    const std::string result = Run("zrnnews.dat", DownloadKind::News);
    // The bodies: the two answers' Date headers may fall in different seconds.
    EXPECT_EQ(ResponseBody(result), os::EucJpToCp932(std::string(ResponseBody(raw))));
    EXPECT_NE(result, raw);  // the feed holds Japanese text
    // The field separator is plain ASCII and must come through the conversion unchanged.
    EXPECT_NE(result.find("<<>>"), std::string::npos);
}

TEST_F(ServerDownload, TwoOverlappingIndicatorJobsBothGetTheWholeData) {
    std::string reference;
    ASSERT_TRUE(client.DownloadBySystem(SampleServerBaseUrl() + kStableShiftJisFile, reference,
                                        folder.File("reference.dat")));
    std::string first;
    std::string second;
    // Each thread writes a string of its own, while both share the client, the sleeper and the
    // folders, and so the cache path of their kind. The strings are read only after both joins.
    std::thread a([&] { first = Run(kStableShiftJisFile, DownloadKind::Indicators); });
    std::thread b([&] { second = Run(kStableShiftJisFile, DownloadKind::Indicators); });
    a.join();
    b.join();
    EXPECT_EQ(first, reference);
    EXPECT_EQ(second, reference);
}

TEST_F(ServerDownload, AnErrorStatusBringsNothingOfTheErrorPage) {
    // The status line is percent-encoded because it travels in the URL: %2F is the slash and %20 a
    // space.
    const char* statuses[] = {"_fault/status=HTTP%2F1.0%20404%20Not%20Found/",
                              "_fault/status=HTTP%2F1.1%20500%20Internal%20Server%20Error/"};
    const DownloadKind kinds[] = {DownloadKind::Indicators, DownloadKind::News,
                                  DownloadKind::Notices};
    for (const char* status : statuses) {
        for (const DownloadKind kind : kinds) {
            // Calls RunDownload directly because Run has no place for a fault in the base address.
            // Every kind asks for the same file, since only the status matters here.
            EXPECT_EQ(RunDownload(kind, SampleServerBaseUrl(status) + "zrnnews.dat", client,
                                  folders, sleeper),
                      "")
                << status << " kind " << static_cast<int>(kind);
        }
    }
}

}  // namespace
