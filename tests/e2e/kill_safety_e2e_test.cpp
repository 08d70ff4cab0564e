// The real program killed 100 times at random moments of its start-up, which reads and writes
// back every file of the user's (a 40,000-release store among them): afterwards each file is
// either as it was or as the program meant to write it, never torn, and the program starts
// cleanly from what the kill left.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string>

#include "app/app_state.h"
#include "app/terms.h"
#include "common/clock.h"
#include "common/wide_win.h"
#include "e2e/gadget_driver.h"
#include "e2e/ticklark_process.h"
#include "res/resource.h"

namespace {

constexpr int kKills = 100;
constexpr int kRestartEvery = 10;
constexpr int kReleases = 40000;
constexpr std::array<const char*, 5> kUserFiles = {"iasetting.dat", "iaindex2.dat", "iasnews.dat",
                                                   "ianews.dat", "iaacm.dat"};

using FileBytes = std::array<std::string, kUserFiles.size()>;

// Milliseconds since an arbitrary start, for the moments of one run.
double Milliseconds() {
    LARGE_INTEGER counter;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

class KillSafetyE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        program.PointAtServer(kClosedServerUrl);
        WriteOldFiles();
        oldBytes = ReadUserFiles();
    }

    std::string UserFile(const char* name) const { return program.Folder() + "setting\\" + name; }

    FileBytes ReadUserFiles() const {
        FileBytes bytes;
        for (size_t i = 0; i < kUserFiles.size(); ++i) {
            bytes[i] = ReadBytes(UserFile(kUserFiles[i]));
        }
        return bytes;
    }

    // As before the start, without what a killed save left behind.
    void RestoreOldFiles() const {
        for (size_t i = 0; i < kUserFiles.size(); ++i) {
            WriteBytes(UserFile(kUserFiles[i]), oldBytes[i]);
            DeleteFileW(Widen(UserFile(kUserFiles[i]) + ".tmp").c_str());
        }
    }

    // Two years of releases and a tenth of them expired, so that the start-up's save writes a
    // store other than the one it read; news, notices and auto-trade entries beside them.
    void WriteOldFiles() const {
        const int64_t now = TheSystemClock().Now();
        AppState state(ProgramFolders(program.Folder()), TheSystemClock());
        ASSERT_TRUE(state.LoadAll());
        state.settings.termsAcceptedAt = AcceptanceStamp(now);
        for (int i = 0; i < kReleases; ++i) {
            IndicatorRecord record;
            record.releaseTime = now - INDICATOR_RETENTION - 86400 * 70 + int64_t{i} * 1700;
            record.name = "指標" + std::to_string(i % 4000) + "・" + std::to_string(i / 4000);
            record.country = i % 16;
            record.importance = i % 5 + 1;
            record.forecast = "1.5%";
            state.indicatorStore.add(record, state.settings.nextRecordId);
        }
        for (int32_t id = 1; id <= 50; ++id) {
            iaNews item;
            item.id = id;
            item.time = now - 600 * id;
            item.title = "ニュース" + std::to_string(id);
            state.newsStore.Insert(item);
            item.title = "お知らせ" + std::to_string(id);
            state.noticeStore.Insert(item);
        }
        state.autoTradeList.FindOrCreate(7).words[AutoTradeEntry::kCurrencyLow] = 4;
        ASSERT_TRUE(state.SaveAll());
    }

    // One undisturbed start: what the program writes, and when the store's save runs (from the
    // start, in milliseconds, as its temporary file appears and goes).
    struct Calibration {
        FileBytes newBytes;
        double storeSaveStart = 0;
        double storeSaveEnd = 0;
        double gadgetShown = 0;
    };
    Calibration Calibrate() const {
        Calibration calibration;
        TicklarkProcess ticklark(program);
        const std::wstring temporary = Widen(UserFile("iaindex2.dat") + ".tmp");
        const double start = Milliseconds();
        EXPECT_TRUE(ticklark.Start());
        HWND gadget = nullptr;
        while (gadget == nullptr && Milliseconds() - start < 30000) {
            const bool saving = GetFileAttributesW(temporary.c_str()) != INVALID_FILE_ATTRIBUTES;
            const double at = Milliseconds() - start;
            if (saving && calibration.storeSaveStart == 0) {
                calibration.storeSaveStart = at;
            }
            if (!saving && calibration.storeSaveStart != 0 && calibration.storeSaveEnd == 0) {
                calibration.storeSaveEnd = at;
            }
            gadget = FindWindowW(kDialogClass, kGadgetTitle);
        }
        calibration.gadgetShown = Milliseconds() - start;
        EXPECT_NE(gadget, nullptr);
        calibration.newBytes = ReadUserFiles();
        PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
        EXPECT_EQ(ticklark.WaitForExit(), 0);
        return calibration;
    }

    ProgramCopy program;
    FileBytes oldBytes;
};

TEST_F(KillSafetyE2e, EveryFileIsOldOrNewAfterAKillAndTheProgramStartsFromIt) {
    const Calibration calibration = Calibrate();
    ASSERT_NE(calibration.newBytes[1], oldBytes[1]) << "the start-up must write a changed store";
    ASSERT_GT(calibration.storeSaveStart, 0) << "the store's save was not seen";
    RestoreOldFiles();

    // Half the kills anywhere in the start-up, half once the store's save has begun, within the
    // time it took.
    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> anywhere(0, calibration.gadgetShown);
    std::uniform_real_distribution<double> intoTheSave(
        0, std::max(1.0, calibration.storeSaveEnd - calibration.storeSaveStart));
    const std::wstring storeTemporary = Widen(UserFile("iaindex2.dat") + ".tmp");
    const auto storeSaving = [&] {
        return GetFileAttributesW(storeTemporary.c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    int torn = 0;
    int killedMidSave = 0;
    std::array<int, 2> storeOldOrNew{};
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        const bool duringTheSave = kill % 2 == 1;
        const double delay = duringTheSave ? intoTheSave(random) : anywhere(random);
        {
            TicklarkProcess ticklark(program);
            double start = Milliseconds();
            ASSERT_TRUE(ticklark.Start());
            if (duringTheSave) {
                while (!storeSaving() && Milliseconds() - start < calibration.gadgetShown * 3) {
                }
                start = Milliseconds();
            }
            while (Milliseconds() - start < delay) {
                Sleep(0);
            }
        }  // killed as it goes
        killedMidSave += storeSaving();
        const FileBytes afterKill = ReadUserFiles();
        for (size_t i = 0; i < kUserFiles.size(); ++i) {
            const bool old = afterKill[i] == oldBytes[i];
            const bool written = afterKill[i] == calibration.newBytes[i];
            if (!old && !written) {
                ++torn;
                ADD_FAILURE() << kUserFiles[i] << " is neither old nor new after the kill";
            }
            if (i == 1) {
                ++storeOldOrNew[written ? 1 : 0];
            }
        }
        if (kill % kRestartEvery == kRestartEvery - 1) {
            TicklarkProcess restarted(program);
            HWND gadget = StartAndWaitForGadget(restarted);
            ASSERT_NE(gadget, nullptr);
            EXPECT_EQ(ReadUserFiles(), calibration.newBytes);
            PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
            EXPECT_EQ(restarted.WaitForExit(), 0);
        }
        RestoreOldFiles();
    }
    std::printf("start-up %.0f ms, store saved from %.0f to %.0f ms\n", calibration.gadgetShown,
                calibration.storeSaveStart, calibration.storeSaveEnd);
    std::printf("%d kills: store old %d, new %d, killed during its save %d, torn files %d\n",
                kKills, storeOldOrNew[0], storeOldOrNew[1], killedMidSave, torn);
    // The kills must have met the save itself, or they proved nothing.
    EXPECT_GT(killedMidSave, 0);
    EXPECT_GT(storeOldOrNew[0], 0);
    EXPECT_GT(storeOldOrNew[1], 0);
}

}  // namespace
