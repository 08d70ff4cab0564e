// The notification and sound settings dialog of the real gadget, opened from its menu: what it
// shows, that Cancel leaves the settings file as it was, and that a box unticked and confirmed
// turns off that one sound, also after a restart. A picture of the dialog goes to the artifacts.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "alerts/sound_slots.h"
#include "common/files.h"
#include "e2e/gadget_driver.h"
#include "e2e/remote_list_view.h"
#include "e2e/ticklark_process.h"
#include "model/settings_file.h"
#include "res/resource.h"

namespace {

constexpr wchar_t kSoundSettingsTitle[] = L"通知・サウンド設定";
constexpr uint32_t kAllButFirstSlot = 0x7FFFFE;

class SoundSettingsE2eTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program.PointAtServer(kClosedServerUrl);
        settings.soundEnabled = kAllButFirstSlot;
        settings.soundFile[5] = "D:\\音楽\\表.wav";
        WriteAcceptedSettings(program.Folder(), settings);
    }

    // Chosen from the menu, as the popup menu hands its command to the gadget.
    static HWND OpenSoundSettings(HWND gadget) {
        PostMessageW(gadget, WM_COMMAND, ID_SOUND_SETTINGS, 0);
        return WaitForWindow(kDialogClass, kSoundSettingsTitle);
    }

    static void Exit(HWND gadget, TicklarkProcess& run) {
        PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
        EXPECT_EQ(run.WaitForExit(), 0);
    }

    ProgramCopy program;
    TicklarkProcess ticklark{program};
    Settings settings;
};

TEST_F(SoundSettingsE2eTest, ListsEverySlotAndCancelLeavesTheFileAsItWas) {
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    HWND dialog = OpenSoundSettings(gadget);
    ASSERT_NE(dialog, nullptr);
    const std::string before = ReadBytes(program.SettingsPath());
    ASSERT_FALSE(before.empty());

    RemoteListView list(GetDlgItem(dialog, IDC_SOUND_LIST));
    ASSERT_TRUE(list.Usable());
    const struct {
        const char* header;
        int width;
    } columns[] = {{"　", 20}, {"時刻・種類", 80}, {"サウンドファイル", 300}, {"PLAY", 40}};
    ASSERT_EQ(list.ColumnCount(), 4);
    int total = 0;
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(list.ColumnText(column), columns[column].header) << column;
        // The file column gives up room for the others' texts; together they stay as planned.
        if (column != 2) {
            EXPECT_GE(list.ColumnWidth(column), columns[column].width) << column;
        }
        total += list.ColumnWidth(column);
    }
    EXPECT_EQ(total, 20 + 80 + 300 + 40);
    ASSERT_EQ(list.ItemCount(), kSoundSlotCount);
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(list.ItemText(slot, 1), SlotLabel(slot));
        EXPECT_EQ(list.ItemText(slot, 2), settings.soundFile[slot]);
        EXPECT_EQ(list.ItemText(slot, 3), "PLAY");
        EXPECT_EQ(list.CheckState(slot), slot == 0 ? 0 : 1);
    }
    // Nothing in the gadget answers while its dialog is open, except through the dialog.
    EXPECT_FALSE(IsWindowEnabled(gadget));

    Sleep(500);  // the window manager shows what the dialog painted
    EXPECT_TRUE(SaveWindowPicture(dialog, ArtifactFolder() + "dialog-sound-settings.bmp"));
    // The last rows, scrolled to as the user does.
    SendMessageW(GetDlgItem(dialog, IDC_SOUND_LIST), LVM_ENSUREVISIBLE, kSoundSlotCount - 1, FALSE);
    Sleep(500);
    EXPECT_TRUE(SaveWindowPicture(dialog, ArtifactFolder() + "dialog-sound-settings-end.bmp"));

    ASSERT_TRUE(list.SetChecked(3, false));
    ASSERT_TRUE(list.SetChecked(0, true));
    EXPECT_EQ(list.CheckState(3), 0);
    Press(dialog, IDCANCEL);
    ASSERT_TRUE(WaitForWindowGone(dialog));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(gadget) != FALSE; }));
    Sleep(500);  // a write after closing would have landed by now
    EXPECT_EQ(ReadBytes(program.SettingsPath()), before);

    Exit(gadget, ticklark);
}

TEST_F(SoundSettingsE2eTest, UntickingTheSignalSoundClearsOnlyItsBitAndSurvivesARestart) {
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    HWND dialog = OpenSoundSettings(gadget);
    ASSERT_NE(dialog, nullptr);
    const std::string before = ReadBytes(program.SettingsPath());
    {
        RemoteListView list(GetDlgItem(dialog, IDC_SOUND_LIST));
        ASSERT_TRUE(list.Usable());
        ASSERT_EQ(list.CheckState(kSlotSignal), 1);
        ASSERT_TRUE(list.SetChecked(kSlotSignal, false));
    }
    Press(dialog, IDOK);
    ASSERT_TRUE(WaitForWindowGone(dialog));
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(program.SettingsPath()) != before; }));

    // The file as it was, with only the signal sound's bit cleared.
    Settings expected;
    SettingsFile::Parse(before, expected);
    setSlotEnabled(expected, kSlotSignal, false);
    const std::string after = ReadBytes(program.SettingsPath());
    EXPECT_EQ(after, files::ToDiskText(SettingsFile::Format(expected)));
    Settings saved;
    SettingsFile::Parse(after, saved);
    EXPECT_EQ(saved.soundEnabled, kAllButFirstSlot & ~(1u << kSlotSignal));
    Exit(gadget, ticklark);

    TicklarkProcess again(program);
    gadget = StartAndWaitForGadget(again);
    ASSERT_NE(gadget, nullptr);
    dialog = OpenSoundSettings(gadget);
    ASSERT_NE(dialog, nullptr);
    {
        RemoteListView list(GetDlgItem(dialog, IDC_SOUND_LIST));
        EXPECT_EQ(list.CheckState(kSlotSignal), 0);
        EXPECT_EQ(list.CheckState(0), 0);
        EXPECT_EQ(list.CheckState(1), 1);
        EXPECT_EQ(list.CheckState(21), 1);
    }
    Press(dialog, IDCANCEL);
    ASSERT_TRUE(WaitForWindowGone(dialog));
    Exit(gadget, again);
}

}  // namespace
