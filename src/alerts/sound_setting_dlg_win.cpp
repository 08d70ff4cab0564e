#include "alerts/sound_setting_dlg_win.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "alerts/sound_slots.h"
#include "common/wide_win.h"
#include "model/settings_file.h"
#include "res/resource.h"
#include "ui/file_dialog.h"
#include "ui/list_view.h"
#include "ui/message_box.h"

namespace {

namespace list_view = ui::list_view;

struct ColumnLook {
    std::string_view header;
    int width;  // pixels; the least it gets
};

constexpr std::array<ColumnLook, CSoundSettingDlg::kColumnCount> kColumns = {{
    {"　", 20},
    {"時刻・種類", 80},
    {"サウンドファイル", 300},
    {"PLAY", 40},
}};

constexpr std::string_view kPlayText = "PLAY";

}  // namespace

std::optional<std::string> OpenFileSoundChooser::Choose(HWND owner, bool waveOnly) {
    std::optional<std::string> chosen =
        ui::AskFileToOpen(owner, SoundFileFilter(waveOnly), lastFolder_);
    if (chosen) {
        lastFolder_ = FolderOfChosenFile(*chosen);
    }
    return chosen;
}

CSoundSettingDlg::CSoundSettingDlg(SoundSettingContext context)
    : ui::Dialog(IDD_SOUND_SETTINGS), context_(std::move(context)) {
    const INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
}

bool CSoundSettingDlg::OnInitDialog() {
    list_ = Item(IDC_SOUND_LIST);
    FillList();
    return true;
}

void CSoundSettingDlg::FillList() {
    const DWORD extended = LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT;
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
    for (int column = 0; column < kColumnCount; ++column) {
        list_view::AddColumn(list_, column, kColumns[column].header, kColumns[column].width);
    }
    const SoundSettingRows rows = ReadSoundSettingRows(context_.settings);
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        list_view::AddRow(list_, "");
        list_view::SetCellText(list_, slot, kLabelColumn, SlotLabel(slot));
        list_view::SetCellText(list_, slot, kFileColumn, rows[slot].file);
        list_view::SetCellText(list_, slot, kPlayColumn, kPlayText);
        list_view::SetRowTicked(list_, slot, rows[slot].enabled);
    }
    FitColumns();
}

void CSoundSettingDlg::FitColumns() {
    // The planned widths leave nothing to spare: in a wider font (a substitute for a missing
    // one) the longest label and the first header would be cut. Those columns grow to their
    // texts, and the file column, whose long paths are cut anyway, gives up the room so that the
    // four together stay as wide as planned.
    int planned = 0;
    int others = 0;
    for (int column = 0; column < kColumnCount; ++column) {
        planned += kColumns[column].width;
        if (column == kFileColumn) {
            continue;
        }
        // The last column's header-sized width would fill the list; its header is no wider than
        // its cells.
        const WPARAM fit = column == kColumnCount - 1 ? LVSCW_AUTOSIZE : LVSCW_AUTOSIZE_USEHEADER;
        SendMessageW(list_, LVM_SETCOLUMNWIDTH, column, fit);
        const int needed = static_cast<int>(SendMessageW(list_, LVM_GETCOLUMNWIDTH, column, 0));
        const int width = std::max(needed, kColumns[column].width);
        SendMessageW(list_, LVM_SETCOLUMNWIDTH, column, width);
        others += width;
    }
    const int fileWidth = std::max(planned - others, kColumns[kFileColumn].width / 2);
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, kFileColumn, fileWidth);
}

INT_PTR CSoundSettingDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->idFrom == IDC_SOUND_LIST && header->code == NM_DBLCLK) {
                OnListDoubleClick(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->ptAction);
                return TRUE;
            }
            return FALSE;
        }
        default:
            return ui::Dialog::HandleMessage(message, wParam, lParam);
    }
}

void CSoundSettingDlg::OnListDoubleClick(POINT client) {
    // The cell under the pointer, whatever part of the row the list itself reports.
    LVHITTESTINFO hit{};
    hit.pt = client;
    if (SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0 ||
        (hit.flags & LVHT_ONITEM) == 0) {
        return;
    }
    switch (hit.iSubItem) {
        case kFileColumn:
            ChooseFile(hit.iItem);
            break;
        case kPlayColumn:
            // What the row shows now, chosen or not yet saved.
            context_.player.playSound(RowFile(hit.iItem), 0);
            break;
        default:
            break;
    }
}

void CSoundSettingDlg::ChooseFile(int row) {
    const std::optional<std::string> chosen =
        context_.chooser.Choose(Handle(), context_.settings.playSoundDirect != 0);
    if (chosen) {
        SetRowFile(row, StoredSoundPath(*chosen, context_.programFolder));
    }
}

SoundSettingRows CSoundSettingDlg::ReadRows() const {
    SoundSettingRows rows;
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        // A row without a box at all counts as ticked: only a box that reads unticked turns a
        // sound off.
        rows[slot] = {RowFile(slot), list_view::RowTick(list_, slot) != list_view::Tick::Unticked};
    }
    return rows;
}

std::string CSoundSettingDlg::RowFile(int row) const {
    return list_view::CellText(list_, row, kFileColumn);
}

void CSoundSettingDlg::SetRowFile(int row, const std::string& file) const {
    list_view::SetCellText(list_, row, kFileColumn, file);
}

void CSoundSettingDlg::OnOK() {
    StoreSoundSettingRows(ReadRows(), context_.settings);
    if (!context_.saveSettings()) {
        ui::ShowMessage(Handle(), SettingsFile::kNotSavedMessage, MB_OK | MB_ICONWARNING);
    }
    EndDialog(IDOK);
}
