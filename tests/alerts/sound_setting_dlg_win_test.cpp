// The sound settings dialog in this process: what it shows, what double clicks on its list do,
// what OK and Cancel leave in the settings, and the system's file chooser it opens.
#include "alerts/sound_setting_dlg_win.h"

#include <commctrl.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "alerts/sound_slots.h"
#include "common/wide_win.h"
#include "model/settings_file.h"
#include "res/resource.h"
#include "support/list_view_clicks_win.h"
#include "support/loop_step_win.h"
#include "support/temp_folder.h"
#include "ui/list_view.h"

namespace {

constexpr char kProgramFolder[] = "C:\\Program Files\\Ticklark\\";

class RecordingPlayer final : public SoundPlayer {
  public:
    // Joins path and delay into one string, so a single comparison covers both: a file played at
    // once is recorded as its path followed by "|0".
    void playSound(const std::string& path, int delayMs) override {
        played.push_back(path + "|" + std::to_string(delayMs));
    }
    std::vector<std::string> played;
};

// Answers the dialog's requests for a file from a list, remembering what each asked for.
class ScriptedChooser final : public SoundFileChooser {
  public:
    std::optional<std::string> Choose(HWND owner, bool waveOnly) override {
        // The request is noted before the answers are looked at, so the size of owners is the
        // number of requests, even those that got no file. An empty list of answers and a queued
        // nullopt both look like a cancelled chooser.
        owners.push_back(owner);
        waveOnlyAsked.push_back(waveOnly);
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<HWND> owners;
    std::vector<bool> waveOnlyAsked;
};

std::wstring ListText(HWND list, int row, int column) {
    wchar_t text[512] = L"";
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 512;
    // The row travels in the message and the column in the item. The buffer starts out empty, so a
    // cell that cannot be read gives an empty string.
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

// Room a cell or header needs beside its text.
constexpr int kTextMargin = 6;

// Asks the list to measure, so the width is in the font the list draws with. It covers the bare
// text, which is why callers add kTextMargin.
int TextWidth(HWND list, const std::wstring& text) {
    return static_cast<int>(
        SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

// Converted to a narrow string so that it can be compared directly with the paths in Settings.
std::string RowFile(HWND list, int row) {
    return Narrow(ListText(list, row, CSoundSettingDlg::kFileColumn));
}

bool Ticked(HWND list, int row) {
    return ui::list_view::RowTick(list, row) == ui::list_view::Tick::Ticked;
}

class SoundSettingDialogTest : public ::testing::Test {
  protected:
    // Opens the dialog and runs `whileOpen` on it from its own loop; `whileOpen` ends it.
    INT_PTR Run(const std::function<void(HWND dialog, HWND list)>& whileOpen) {
        CSoundSettingDlg dialog({settings, player, chooser, kProgramFolder, [this] {
                                     // The dialog's save callback. It formats the settings at the
                                     // moment of the call, so a test can tell whether the dialog
                                     // stored its rows before saving, and saveWorks lets a test
                                     // make the save fail.
                                     ++saves;
                                     savedFile = SettingsFile::Format(settings);
                                     return saveWorks;
                                 }});
        LoopStep step([&] {
            // The step is set up before DoModal, which blocks until the dialog ends, so it may be
            // called before there is a window. It answers false until then, and true once
            // whileOpen has run.
            if (dialog.Handle() == nullptr) {
                return false;
            }
            whileOpen(dialog.Handle(), GetDlgItem(dialog.Handle(), IDC_SOUND_LIST));
            return true;
        });
        return dialog.DoModal();
    }

    static void Press(HWND dialog, int button) {
        // The click is sent, not posted, so Press returns after the button's handler has finished,
        // including any message box the handler shows.
        SendMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
    }

    Settings settings;
    RecordingPlayer player;
    ScriptedChooser chooser;
    int saves = 0;
    bool saveWorks = true;
    std::string savedFile;
};

TEST_F(SoundSettingDialogTest, ShowsEverySlotWithItsTickLabelFileAndPlay) {
    // 0x7FFFFF has its lowest 23 bits set, one for each slot from 0 to 22. Clearing bits 0 and 13
    // gives one row without a tick at the very start and one in the middle.
    settings.soundEnabled = 0x7FFFFF & ~(1u << 0) & ~(1u << 13);
    settings.soundFile[3] = "D:\\音楽\\表.mp3";
    settings.soundFile[22] = "";
    // The settings as text, so one comparison after Cancel covers every value the file format
    // holds.
    const std::string before = SettingsFile::Format(settings);
    const INT_PTR result = Run([&](HWND dialog, HWND list) {
        wchar_t caption[64];
        GetWindowTextW(dialog, caption, 64);
        EXPECT_EQ(Narrow(caption), "通知・サウンド設定");
        const DWORD look =
            static_cast<DWORD>(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        const DWORD wanted = LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT;
        // Compares the wanted styles alone, since the list may carry others as well.
        EXPECT_EQ(look & wanted, wanted);
        EXPECT_EQ(GetWindowLongPtrW(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);

        const char* const headers[] = {"　", "時刻・種類", "サウンドファイル", "PLAY"};
        HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        ASSERT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 4);
        int widths[4] = {};
        for (int column = 0; column < 4; ++column) {
            wchar_t text[64] = L"";
            LVCOLUMNW get{};
            get.mask = LVCF_TEXT | LVCF_WIDTH;
            get.pszText = text;
            get.cchTextMax = 64;
            ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&get)));
            EXPECT_EQ(Narrow(text), headers[column]) << column;
            widths[column] = get.cx;
            EXPECT_LE(TextWidth(list, text) + kTextMargin, get.cx) << column;
        }
        // The short columns never shrink below their planned widths, and the file column gives
        // up what they take beyond them.
        EXPECT_GE(widths[0], 20);
        EXPECT_GE(widths[1], 80);
        EXPECT_GE(widths[3], 40);
        // The planned widths add up to 440. If the label column needed 95 instead of 80, the file
        // column would be left with 285 instead of 300.
        EXPECT_EQ(widths[0] + widths[1] + widths[2] + widths[3], 20 + 80 + 300 + 40);

        ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), kSoundSlotCount);
        for (int slot = 0; slot < kSoundSlotCount; ++slot) {
            SCOPED_TRACE(slot);
            // The first column holds the tick box and no text.
            EXPECT_EQ(ListText(list, slot, 0), L"");
            EXPECT_EQ(Narrow(ListText(list, slot, 1)), SlotLabel(slot));
            // Every label shows whole in the list's own font.
            EXPECT_LE(TextWidth(list, ListText(list, slot, 1)) + kTextMargin,
                      SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
            EXPECT_EQ(RowFile(list, slot), settings.soundFile[slot]);
            EXPECT_EQ(ListText(list, slot, 3), L"PLAY");
            EXPECT_EQ(Ticked(list, slot), slot != 0 && slot != 13);
        }
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(SettingsFile::Format(settings), before);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(chooser.owners.empty());
    EXPECT_TRUE(player.played.empty());
}

TEST_F(SoundSettingDialogTest, ADoubleClickOnTheFileChoosesOneAndPlayPlaysWhatTheRowShows) {
    struct Case {
        const char* what;
        int playSoundDirect;
        int row;
        std::optional<std::string> chosen;
        std::string shown;  // afterwards in the row, and stored by OK
    };
    // A file under the program folder loses that prefix even when its letter case differs, and the
    // rest keeps its own case. A file elsewhere keeps its full path. After a cancelled choice the
    // row still shows the default of slot 17.
    const Case cases[] = {
        {"in the program folder", 0, 22, "c:\\program files\\TICKLARK\\sound\\My Bell.mp3",
         "sound\\My Bell.mp3"},
        {"elsewhere", 0, 5, "D:\\音楽\\表.wav", "D:\\音楽\\表.wav"},
        {"wave player", 1, 0, "C:\\Program Files\\Ticklark\\sound\\default\\1.wav",
         "sound\\default\\1.wav"},
        {"cancelled", 1, 17, std::nullopt, "sound\\default\\aprev.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture lives through all the cases, so what one case changed is put back before the
        // next.
        settings = Settings();
        settings.playSoundDirect = c.playSoundDirect;
        chooser = ScriptedChooser();
        chooser.answers.push_back(c.chosen);
        player.played.clear();
        saves = 0;
        HWND shownDialog = nullptr;
        const INT_PTR result = Run([&](HWND dialog, HWND list) {
            shownDialog = dialog;
            DoubleClickCell(list, c.row, CSoundSettingDlg::kFileColumn);
            EXPECT_EQ(RowFile(list, c.row), c.shown);
            // The row's new file plays before anything is stored.
            DoubleClickCell(list, c.row, CSoundSettingDlg::kPlayColumn);
            // Until OK the choice lives in the dialog's row alone, and the settings still hold the
            // slot's default.
            EXPECT_EQ(settings.soundFile[c.row], DefaultSoundFile(c.row));
            Press(dialog, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        ASSERT_EQ(chooser.owners.size(), 1u);
        EXPECT_EQ(chooser.owners[0], shownDialog);
        // The wave player mode must ask for wave files alone; with the media player the chooser
        // may offer other kinds too.
        EXPECT_EQ(chooser.waveOnlyAsked[0], c.playSoundDirect != 0);
        // Exactly one play, without delay, and with the path as the row shows it. The double click
        // on the file column therefore played nothing.
        EXPECT_EQ(player.played, std::vector<std::string>{c.shown + "|0"});
        EXPECT_EQ(settings.soundFile[c.row], c.shown);
        for (int slot = 0; slot < kSoundSlotCount; ++slot) {
            if (slot != c.row) {
                EXPECT_EQ(settings.soundFile[slot], DefaultSoundFile(slot)) << slot;
            }
        }
        EXPECT_EQ(saves, 1);
    }
}

TEST_F(SoundSettingDialogTest, ADoubleClickOnTheTickOrTheLabelChoosesAndPlaysNothing) {
    Run([&](HWND dialog, HWND list) {
        // Row 4 and the last row are tried in both columns. The chooser and the player record
        // every request, so empty records afterwards mean that neither was called.
        for (int column : {CSoundSettingDlg::kTickColumn, CSoundSettingDlg::kLabelColumn}) {
            DoubleClickCell(list, 4, column);
            DoubleClickCell(list, 22, column);
        }
        Press(dialog, IDCANCEL);
    });
    EXPECT_TRUE(chooser.owners.empty());
    EXPECT_TRUE(player.played.empty());
}

TEST_F(SoundSettingDialogTest, OkStoresEveryRowsTickAndSaves) {
    settings.soundEnabled = 0x7FFFFE;  // slot 0 off
    const INT_PTR result = Run([&](HWND dialog, HWND list) {
        ui::list_view::SetRowTicked(list, 22, false);
        ui::list_view::SetRowTicked(list, 9, false);
        ui::list_view::SetRowTicked(list, 17, true);  // already on
        Press(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // 0x7FFFFE without bits 22 and 9 is 0x3FFDFE. Slot 0 stays off because its row was never
    // ticked, and slot 17 stays on although it was ticked again.
    EXPECT_EQ(settings.soundEnabled, 0x7FFFFEu & ~(1u << 22) & ~(1u << 9));
    ASSERT_EQ(saves, 1);
    EXPECT_EQ(savedFile, SettingsFile::Format(settings));  // saved after storing, not before
}

TEST_F(SoundSettingDialogTest, CancelOrTheCloseBoxLeavesTheSettingsAsTheyWere) {
    // Three ways out that must all end as IDCANCEL. Windows turns the Escape key in a dialog into
    // the IDCANCEL command, so the last entry sends that command directly.
    const std::pair<const char*, std::function<void(HWND)>> ways[] = {
        {"cancel button", [](HWND dialog) { Press(dialog, IDCANCEL); }},
        {"close box", [](HWND dialog) { SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"escape", [](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }},
    };
    for (const auto& [what, close] : ways) {
        SCOPED_TRACE(what);
        settings = Settings();
        // In this pattern bit 0 is clear and bit 1 is set, so ticking row 0 and unticking row 1
        // below are both real changes that would show if they were stored.
        settings.soundEnabled = 0x5A5A5A;
        const std::string before = SettingsFile::Format(settings);
        // One answer for each round; the double click below takes it off the list again.
        chooser.answers.push_back("D:\\other.wav");
        const INT_PTR result = Run([&](HWND dialog, HWND list) {
            DoubleClickCell(list, 2, CSoundSettingDlg::kFileColumn);
            EXPECT_EQ(RowFile(list, 2), "D:\\other.wav");
            ui::list_view::SetRowTicked(list, 1, false);
            ui::list_view::SetRowTicked(list, 0, true);
            close(dialog);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(SettingsFile::Format(settings), before);
        EXPECT_EQ(saves, 0);
    }
}

TEST_F(SoundSettingDialogTest, AFailedSaveIsReportedAndTheChoiceKept) {
    saveWorks = false;
    bool warned = false;
    const INT_PTR result = Run([&](HWND dialog, HWND list) {
        ui::list_view::SetRowTicked(list, 22, false);
        // The warning comes up inside OK; this answers it from the warning's own loop.
        LoopStep answer([&] {
            // "#32770" is the window class the system gives its dialogs and message boxes. The
            // owner is checked as well, so that another box with the same title is not answered by
            // mistake.
            HWND box = FindWindowW(L"#32770", Widen("ティックラーク").c_str());
            if (box == nullptr || GetWindow(box, GW_OWNER) != dialog) {
                return false;
            }
            warned = true;
            // Posted, so the warning's own loop handles it after this step has returned.
            // Press(dialog, IDOK) below does not come back until the warning is closed.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return true;
        });
        Press(dialog, IDOK);
    });
    // The dialog still closes with IDOK after a failed save, and the unticked slot stays off in
    // the settings in memory.
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(warned);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(isSlotEnabled(settings, kSlotSignal));
}

// The system's open-file dialog, driven as the user does: the file types it offers, a file typed
// and opened, and the folder it opens in the next time.
class OpenFileSoundChooserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name is not ASCII, so the paths typed, returned and remembered all have to
        // survive the conversion between wide and narrow text.
        sounds = folder.Path() + "音声";
        CreateDirectoryW(Widen(sounds).c_str(), nullptr);
        WriteBytes(sounds + "\\bell.wav", "RIFF");
        WriteBytes(sounds + "\\bell.mp3", "ID3");
    }

    // Opens the chooser; `inDialog` is given the chooser's window, and answers with the button
    // to press after typing `fileName` (empty: type nothing).
    std::optional<std::string> Choose(bool waveOnly, const std::wstring& fileName,
                                      const std::function<void(HWND)>& inDialog, int button) {
        LoopStep step([&] {
            HWND dialog = VisibleDialogOfThisThread();
            if (dialog == nullptr) {
                return false;
            }
            // Runs before a name is typed or a button pressed, so it sees the file types and the
            // folder as the chooser opened with them.
            inDialog(dialog);
            if (!fileName.empty()) {
                // The file name field is a combo box in some forms of the system dialog and a
                // plain edit box in others, so the second id is tried when the first is absent.
                HWND name = GetDlgItem(dialog, cmb13);
                if (name == nullptr) {
                    name = GetDlgItem(dialog, edt1);
                }
                SetWindowTextW(name, fileName.c_str());
            }
            // Posted so that this step returns before the dialog starts to close. The call to
            // chooser.Choose below blocks until it has closed.
            PostMessageW(dialog, WM_COMMAND, button, 0);
            return true;
        });
        return chooser.Choose(nullptr, waveOnly);
    }

    static std::vector<std::string> FileTypes(HWND dialog) {
        HWND types = GetDlgItem(dialog, cmb1);
        std::vector<std::string> names;
        const LRESULT count = SendMessageW(types, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t name[64] = L"";
            // CB_GETLBTEXT is not told the size of the buffer, so a type name has to fit in 64
            // characters together with its end.
            SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
            names.push_back(Narrow(name));
        }
        return names;
    }

    static std::string FolderShown(HWND dialog) {
        wchar_t path[MAX_PATH] = L"";
        // Asks the open dialog itself which folder it shows. If it gives no answer, the path stays
        // empty and the comparison in the test fails.
        SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(path));
        return Narrow(path);
    }

    TempFolder folder;
    std::string sounds;
    OpenFileSoundChooser chooser;
};

TEST_F(OpenFileSoundChooserTest, OffersWaveAndMp3OrWaveAloneAndRemembersTheFolder) {
    std::vector<std::string> offered;
    // The first round types a full path and presses Open, which sets the remembered folder. The
    // second types nothing, reads the folder it opened in and cancels.
    const std::optional<std::string> first = Choose(
        false, Widen(sounds + "\\bell.mp3"), [&](HWND d) { offered = FileTypes(d); }, IDOK);
    EXPECT_EQ(offered, (std::vector<std::string>{"wav(*.wav)", "mp3(*.mp3)"}));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, sounds + "\\bell.mp3");
    EXPECT_EQ(chooser.LastFolder(), sounds);

    std::string openedIn;
    const std::optional<std::string> second = Choose(
        true, L"",
        [&](HWND d) {
            offered = FileTypes(d);
            openedIn = FolderShown(d);
        },
        IDCANCEL);
    EXPECT_EQ(offered, std::vector<std::string>{"wav(*.wav)"});
    EXPECT_EQ(openedIn, sounds);
    EXPECT_FALSE(second.has_value());
    EXPECT_EQ(chooser.LastFolder(), sounds);  // a cancelled choice moves nothing
}

TEST(SoundSettingsMenu, TheItemIsOffered) {
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_GADGET_MENU));
    ASSERT_NE(menu, nullptr);
    const UINT state = GetMenuState(menu, ID_SOUND_SETTINGS, MF_BYCOMMAND);
    // GetMenuState answers -1 when the menu has no such item. That value has every bit set, so it
    // is ruled out before the flags are read.
    ASSERT_NE(state, static_cast<UINT>(-1));
    EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED), 0u);
    // A menu that is loaded but not attached to a window is not freed by the system with one, so
    // the test destroys it.
    DestroyMenu(menu);
}

}  // namespace
