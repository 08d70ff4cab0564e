#include "updater/update_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/os.h"
#include "support/temp_folder.h"

namespace updater {
namespace {

constexpr char kBaseUrl[] = "http://127.0.0.1:8787/sv_ticklark/websys/";
constexpr char kFilesUrl[] = "http://127.0.0.1:8787/sv_ticklark/websys/prims/";

// A program folder (inside a folder of its own, to see that nothing lands beside it) and what a
// data server would serve below "prims/".
class UpdateRunTest : public ::testing::Test {
  protected:
    UpdateRunTest() {
        os::MakeFolder(program);
        os::MakeFolder(program + "system");
        WriteBytes(program + "Ticklark.exe", "old program");
        os::MakeFolder(program + "sound");
        WriteBytes(program + "sound\\x.wav", "old sound");
        services.download = [this](const std::string& url, const std::string& path) {
            requested.push_back(url);
            const auto file = served.find(url.substr(std::string(kFilesUrl).size()));
            if (file == served.end()) {
                return false;  // as an error status
            }
            WriteBytes(path, file->second);
            return true;
        };
        services.isTrustedProgram = [this](const std::string& path) {
            return ReadBytes(path).starts_with("signed");
        };
        services.move = os::MoveReplacing;
        services.progress = [this](const std::string& status) { statuses.push_back(status); };
        services.stopRequested = [this] { return stopAfter && requested.size() >= *stopAfter; };
    }

    UpdateOutcome Run(const UpdateMode& mode = {}) {
        return RunUpdate({program, kBaseUrl, mode}, services);
    }

    // Nothing of the run is left in the staging folder.
    bool StagingIsEmpty() const {
        std::string staging = program + std::string(kStagingFolder);
        std::replace(staging.begin(), staging.end(), '\\',
                     static_cast<char>(std::filesystem::path::preferred_separator));
        return !std::filesystem::exists(staging) || std::filesystem::is_empty(staging);
    }

    void ExpectProgramUntouched() const {
        EXPECT_EQ(ReadBytes(program + "Ticklark.exe"), "old program");
        EXPECT_EQ(ReadBytes(program + "sound\\x.wav"), "old sound");
        EXPECT_FALSE(os::PathExists(program + "doc"));
        EXPECT_TRUE(StagingIsEmpty());
    }

    TempFolder temp;
    const std::string program = temp.Path() + "program\\";
    std::map<std::string, std::string> served = {
        {"cfiles.dat",
         "Ticklark.exe////2024/05/11 08:00\r\n"
         "x.wav//sound//2024/05/01 08:00\r\n"
         "\r\n"
         "c.txt//doc\\history//2024/05/11 09:00\r\n"},
        {"Ticklark.exe", "signed new program"},
        {"x.wav", "new sound"},
        {"c.txt", "new text"},
    };
    UpdateServices services;
    std::vector<std::string> requested;
    std::vector<std::string> statuses;
    std::optional<size_t> stopAfter;  // the number of downloads after which the user stops
};

TEST_F(UpdateRunTest, EveryFileIsFetchedByItsBareNameAndInstalled) {
    const UpdateOutcome outcome = Run();
    EXPECT_EQ(outcome.result, UpdateOutcome::Result::Completed);
    EXPECT_EQ(requested,
              (std::vector<std::string>{
                  std::string(kFilesUrl) + "cfiles.dat", std::string(kFilesUrl) + "Ticklark.exe",
                  std::string(kFilesUrl) + "x.wav", std::string(kFilesUrl) + "c.txt"}));
    EXPECT_EQ(statuses, (std::vector<std::string>{"(1/1) cfiles.dat", "(1/4) Ticklark.exe",
                                                  "(2/4) x.wav", "(4/4) c.txt"}));
    EXPECT_EQ(ReadBytes(program + "cfiles.dat"), served["cfiles.dat"]);
    EXPECT_EQ(ReadBytes(program + "Ticklark.exe"), "signed new program");
    EXPECT_EQ(ReadBytes(program + "sound\\x.wav"), "new sound");
    EXPECT_EQ(ReadBytes(program + "doc\\history\\c.txt"), "new text");
    EXPECT_TRUE(StagingIsEmpty());
}

TEST_F(UpdateRunTest, NewerOnlyFetchesTheFilesChangedSinceTheLastUpdate) {
    const UpdateOutcome outcome = Run({os::LocalToUtc({2024, 5, 10, 0, 0, 0})});
    EXPECT_EQ(outcome.result, UpdateOutcome::Result::Completed);
    EXPECT_EQ(requested.size(), 3u);
    EXPECT_EQ(ReadBytes(program + "Ticklark.exe"), "signed new program");
    EXPECT_EQ(ReadBytes(program + "sound\\x.wav"), "old sound");
    EXPECT_EQ(ReadBytes(program + "doc\\history\\c.txt"), "new text");
}

TEST_F(UpdateRunTest, AFileThatFailsStopsTheRunThereWithNothingInstalled) {
    const struct {
        std::string resource;
        std::optional<std::string> body;  // none: not served
        const char* failedFile;
        size_t requests;  // the failed file's is the last
    } cases[] = {
        {"cfiles.dat", std::nullopt, "cfiles.dat", 1},
        {"x.wav", std::nullopt, "x.wav", 3},
        {"c.txt", "", "c.txt", 4},
        {"Ticklark.exe", "new program", "Ticklark.exe", 2},  // not signed
        // Refused before they are fetched.
        {"cfiles.dat", "Ticklark.exe////\r\n..\\evil.txt////\r\n", "..\\evil.txt", 2},
        {"cfiles.dat", "Ticklark.exe////\r\nevil.txt//..//\r\n", "evil.txt", 2},
    };
    const std::map<std::string, std::string> original = served;
    for (const auto& c : cases) {
        served = original;
        served["evil.txt"] = "evil";
        if (c.body) {
            served[c.resource] = *c.body;
        } else {
            served.erase(c.resource);
        }
        requested.clear();
        const UpdateOutcome outcome = Run();
        EXPECT_EQ(outcome.result, UpdateOutcome::Result::Failed) << c.failedFile;
        EXPECT_EQ(outcome.failedFile, c.failedFile);
        EXPECT_EQ(requested.size(), c.requests) << c.failedFile;
        ExpectProgramUntouched();
        EXPECT_FALSE(os::PathExists(temp.Path() + "evil.txt")) << c.failedFile;
    }
}

TEST_F(UpdateRunTest, AStopAfterAFileLeavesTheProgramUntouched) {
    stopAfter = 2;  // the list and the first file
    const UpdateOutcome outcome = Run();
    EXPECT_EQ(outcome.result, UpdateOutcome::Result::Stopped);
    EXPECT_EQ(requested.size(), 2u);
    ExpectProgramUntouched();
}

TEST_F(UpdateRunTest, ADownloadCutShortByTheStopIsNoFailure) {
    services.download = [this](const std::string&, const std::string&) {
        stopAfter = 0;  // the user stops during the list's download
        return false;
    };
    EXPECT_EQ(Run().result, UpdateOutcome::Result::Stopped);
    ExpectProgramUntouched();
}

TEST_F(UpdateRunTest, TheUpdatersOwnAsideOfTheLastRunIsRemoved) {
    served["cfiles.dat"] = "tklupdater.exe//system//2024/05/01 08:00\r\n";
    WriteBytes(program + "system\\tklupdater.exe", "running updater");
    WriteBytes(program + "system\\tklupdater.exe.old", "previous updater");
    EXPECT_EQ(Run({os::LocalToUtc({2024, 5, 10, 0, 0, 0})}).result,
              UpdateOutcome::Result::Completed);
    EXPECT_FALSE(os::PathExists(program + "system\\tklupdater.exe.old"));
    EXPECT_EQ(ReadBytes(program + "system\\tklupdater.exe"), "running updater");
}

}  // namespace
}  // namespace updater
