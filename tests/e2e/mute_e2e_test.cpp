// The alerts muted from the menu: the step due meanwhile is marked done (so nothing is replayed
// when the mute ends), and the mute is kept in the extras file across a restart.
#include <windows.h>

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "e2e/gadget_driver.h"
#include "e2e/ticklark_process.h"
#include "model/extras_file.h"
#include "model/settings.h"
#include "res/resource.h"

namespace {

TEST(Mute, AStepDueWhileMutedIsMarkedDoneAndTheMuteIsKept) {
    ProgramCopy program;
    program.PointAtServer(kClosedServerUrl);
    Settings settings;
    settings.autoTimeAdjust = false;
    WriteAcceptedSettings(program.Folder(), settings);
    const std::string storePath = program.Folder() + "setting\\iaindex2.dat";
    WriteTickedRelease(storePath, 80);  // the one-minute step comes due in 20 seconds

    TicklarkProcess ticklark(program);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    const int64_t mutedAt = std::time(nullptr);
    PostMessageW(gadget, WM_COMMAND, ID_MUTE_30_MINUTES, 0);
    EXPECT_TRUE(WaitUntil([&] { return (FiredSteps(storePath) & 1u) != 0; }, 60000));

    ExtraSettings extras;
    ASSERT_TRUE(ExtrasFile::Load(program.Folder() + "setting\\tklextras.ini", extras));
    EXPECT_NEAR(static_cast<double>(extras.muteUntil), static_cast<double>(mutedAt + 1800), 5);

    PostMessageW(gadget, WM_COMMAND, ID_MUTE_OFF, 0);
    EXPECT_TRUE(WaitUntil([&] {
        ExtraSettings now;
        return ExtrasFile::Load(program.Folder() + "setting\\tklextras.ini", now) &&
               now.muteUntil == 0;
    }));
    PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
    EXPECT_EQ(ticklark.WaitForExit(), 0);
}

}  // namespace
