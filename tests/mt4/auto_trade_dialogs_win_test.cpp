// The auto-trade list and currency dialogs in this process: the rows, the columns, what double
// clicks and "全て削除" change, and that every change is saved at once.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "common/wide_win.h"
#include "mt4/auto_trade_currency_dlg_win.h"
#include "mt4/auto_trade_dlg_win.h"
#include "res/resource.h"
#include "support/list_view_clicks_win.h"
#include "support/loop_step_win.h"
#include "ui/list_view.h"

namespace {

namespace list_view = ui::list_view;

// Fixed clock in UTC seconds. It is handed to the dialog and every release is placed relative to
// it, so no result depends on when the tests run.
constexpr int64_t kNow = 1765800000;

// Finds the open currency dialog of this thread (it is owned by the list dialog).
HWND CurrencyDialog(HWND owner) {
    HWND found = FindWindowW(L"#32770", L"対象通貨設定");
    // The window search covers the whole desktop, so the owner check makes a dialog with the same
    // title that belongs to another window count as none.
    return found != nullptr && GetWindow(found, GW_OWNER) == owner ? found : nullptr;
}

// The state mask limits the message to selection and focus, so the row's other state bits stay as
// they are.
void SelectRow(HWND list, int row) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// The dialog under test works on this fixture's store and list, so a test can seed them before
// Run, change them while the dialog is open and check the entries afterwards. The save callback
// only counts.
class AutoTradeDialogTest : public ::testing::Test {
  protected:
    void Add(int32_t id, int64_t offset, int32_t importance, const std::string& name) {
        IndicatorRecord record;
        record.id = id;
        record.releaseTime = kNow + offset;
        record.importance = importance;
        record.name = name;
        store.add(record, nextId);
    }

    // Opens the list dialog and runs `whileOpen` from its loop; `whileOpen` ends it.
    void Run(const std::function<void(HWND dialog, HWND list)>& whileOpen) {
        // The 3 is the lowest importance that gets a row: of releases rated 5, 3, 1 and 4, the one
        // rated 1 is left out.
        CAutoBASetDlg dialog({list, store, 3, kNow, [this] { ++saves; }});
        // The step has to exist before DoModal, which blocks until the dialog ends. While there is
        // no window handle yet it returns false, meaning not done.
        LoopStep step([&] {
            if (dialog.Handle() == nullptr) {
                return false;
            }
            whileOpen(dialog.Handle(), GetDlgItem(dialog.Handle(), IDC_AUTO_TRADE_LIST));
            return true;
        });
        dialog.DoModal();
    }

    // Double-clicks the row's pair column; `inCurrencies` handles the currency dialog.
    static void OpenCurrencies(HWND dialog, HWND list, int row,
                               const std::function<void(HWND currencies)>& inCurrencies) {
        // Set up before the double click, because that click opens a modal dialog and comes back
        // only once it has closed. The step answers it from inside the dialog's own loop.
        LoopStep answer([&] {
            HWND currencies = CurrencyDialog(dialog);
            if (currencies == nullptr) {
                return false;
            }
            // The callback must end the dialog with IDOK or IDCANCEL, or the double click below
            // never returns.
            inCurrencies(currencies);
            return true;
        });
        SelectRow(list, row);
        DoubleClickCell(list, row, CAutoBASetDlg::kCurrencyColumn);
        // Without this check, a currency dialog that never opened would silently skip the
        // expectations inside the callback.
        EXPECT_TRUE(answer.Done());
    }

    IndicatorStore store;
    AutoTradeList list;
    // Starts well above the ids the tests set by hand, so a number taken from it cannot collide
    // with them.
    int32_t nextId = 100;
    int saves = 0;
};

TEST_F(AutoTradeDialogTest, ListsTheReleasesAheadWithTheirColumns) {
    Add(3, 3600, 5, "雇用統計");
    Add(4, 3600, 3, "失業率");
    Add(5, 7200, 1, "低い");
    Add(6, 9000, 4, "GDP");
    // Word 0 is the id, word 1 the pair bits (bit 14 is EURUSD), word 5 the direction (1 is sell)
    // and word 7 the link flag. These give row 1 its three filled columns.
    list.FindOrCreate(6).words = {6, 1 << 14, 0, 0, 0, 1, 0, 1, 0};
    Run([&](HWND dialog, HWND view) {
        wchar_t caption[64] = L"";
        GetWindowTextW(dialog, caption, 64);
        EXPECT_EQ(Narrow(caption), "自動売買シグナル設定");
        const DWORD look =
            static_cast<DWORD>(SendMessageW(view, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        // Masked, so further extended styles on the list do not fail the test.
        EXPECT_EQ(look & (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT),
                  static_cast<DWORD>(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
        // The planned widths; a short column grows to show its header whole, and the indicator
        // column gives up that room.
        const char* const headers[] = {"指標情報", "対象通貨", "売買", "IA連携"};
        const int planned[] = {260, 120, 40, 40};
        int total = 0;
        for (int column = 0; column < 4; ++column) {
            const int width = static_cast<int>(SendMessageW(view, LVM_GETCOLUMNWIDTH, column, 0));
            if (column > 0) {
                EXPECT_GE(width, planned[column]) << column;
                EXPECT_GE(width, list_view::HeaderTextWidth(view, headers[column])) << column;
            }
            total += width;
        }
        // The sum of the planned widths, 260 + 120 + 40 + 40. If a 40 column grew to 52, the first
        // would have to shrink to 248.
        EXPECT_EQ(total, 460);
        // Four releases make two rows: 3 and 4 share a moment, 5 is below the importance limit,
        // and 6 stands alone.
        ASSERT_EQ(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0), 2);
        // Searched from the closing bracket on, because the time before it depends on the local
        // time zone.
        EXPECT_NE(list_view::CellText(view, 0, 0).find("]雇用統計,失業率"), std::string::npos);
        EXPECT_EQ(list_view::CellText(view, 0, 1), "設定無し");
        EXPECT_EQ(list_view::CellText(view, 0, 2), "売買");
        EXPECT_EQ(list_view::CellText(view, 0, 3), "");
        EXPECT_EQ(list_view::CellText(view, 1, 1), "EURUSD");
        EXPECT_EQ(list_view::CellText(view, 1, 2), "売");
        EXPECT_EQ(list_view::CellText(view, 1, 3), "○");
        for (const int hidden :
             {IDC_AUTO_TRADE_HIDDEN_1, IDC_AUTO_TRADE_HIDDEN_2, IDC_AUTO_TRADE_HIDDEN_3,
              IDC_AUTO_TRADE_HIDDEN_4, IDC_AUTO_TRADE_HIDDEN_5}) {
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, hidden))) << hidden;
        }
        // A control counts as visible only while its parent is too, so this also proves that the
        // hidden controls above were not just part of an invisible dialog.
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_AUTO_TRADE_CLEAR_ALL)));
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(saves, 0);  // looking changes nothing
}

TEST_F(AutoTradeDialogTest, TickedPairsAndADirectionArmTheFirstReleaseOfTheRow) {
    Add(3, 3600, 5, "雇用統計");
    Add(4, 3600, 3, "失業率");
    Run([&](HWND dialog, HWND view) {
        OpenCurrencies(dialog, view, 0, [](HWND currencies) {
            wchar_t text[128] = L"";
            GetDlgItemTextW(currencies, IDC_CURRENCY_INDICATOR, text, 128);
            EXPECT_EQ(Narrow(text), "対象指標\n雇用統計");
            HWND pairs = GetDlgItem(currencies, IDC_CURRENCY_LIST);
            // One row for each of the bits 0 to 28. The row index is the bit number, which is why
            // ticking rows 2 and 25 sets bits 2 and 25.
            ASSERT_EQ(SendMessageW(pairs, LVM_GETITEMCOUNT, 0, 0), 29);
            EXPECT_EQ(list_view::CellText(pairs, 28, 0), "XAUUSD");
            HWND direction = GetDlgItem(currencies, IDC_CURRENCY_DIRECTION);
            ASSERT_EQ(SendMessageW(direction, CB_GETCOUNT, 0, 0), 3);
            EXPECT_EQ(SendMessageW(direction, CB_GETCURSEL, 0, 0), 0);
            list_view::SetRowTicked(pairs, 2, true);      // AUDJPY
            list_view::SetRowTicked(pairs, 25, true);     // USDJPY
            // Setting the selection by message sends the dialog no change notification, so the
            // choice counts only if the box is read when OK arrives.
            SendMessageW(direction, CB_SETCURSEL, 2, 0);  // 買いのみ
            SendMessageW(currencies, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(list_view::CellText(view, 0, 1), "AUDJPY,USDJPY");
        EXPECT_EQ(list_view::CellText(view, 0, 2), "買");
        EXPECT_EQ(saves, 1);

        // Cancel changes nothing, and the list is saved and refilled all the same.
        OpenCurrencies(dialog, view, 0, [](HWND currencies) {
            // Ticks bit 0 before cancelling. The exact bit pattern checked after Run would show it
            // if the cancelled choice leaked through.
            list_view::SetRowTicked(GetDlgItem(currencies, IDC_CURRENCY_LIST), 0, true);
            SendMessageW(currencies, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(saves, 2);
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_NE(list.Find(3), nullptr);
    // Shifts bind tighter than the bitwise or, so this is 4 + 33554432, or 0x02000004.
    EXPECT_EQ(list.Find(3)->words[AutoTradeEntry::kCurrencyLow], 1 << 2 | 1 << 25);
    EXPECT_EQ(list.Find(3)->words[AutoTradeEntry::kDirection], 2);
    // Release 4 shares the row, but the row stands for its first id, so no entry appears for 4.
    EXPECT_EQ(list.Find(4), nullptr);
}

TEST_F(AutoTradeDialogTest, TheLinkColumnTogglesAndClearingAllKeepsIt) {
    Add(3, 3600, 5, "雇用統計");
    list.FindOrCreate(3).words = {3, 1 << 2, 0, 0, 0, 2, 0, 0, 0};
    Run([&](HWND dialog, HWND view) {
        SelectRow(view, 0);
        DoubleClickCell(view, 0, CAutoBASetDlg::kEaLinkColumn);
        EXPECT_EQ(list_view::CellText(view, 0, 3), "○");
        // The second save: the link toggle above made the first.
        SendMessageW(GetDlgItem(dialog, IDC_AUTO_TRADE_CLEAR_ALL), BM_CLICK, 0, 0);
        EXPECT_EQ(list_view::CellText(view, 0, 1), "設定無し");
        EXPECT_EQ(list_view::CellText(view, 0, 2), "売買");
        EXPECT_EQ(list_view::CellText(view, 0, 3), "○");
        EXPECT_EQ(saves, 2);
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    // Pairs and direction are back to 0, while the id and the link set by the double click remain.
    EXPECT_EQ(list.Find(3)->words, (std::array<int32_t, 9>{3, 0, 0, 0, 0, 0, 0, 1, 0}));
}

TEST_F(AutoTradeDialogTest, ARowWhoseReleaseIsGoneChangesNoEntry) {
    Add(3, 3600, 5, "雇用統計");
    Run([&](HWND dialog, HWND view) {
        // The view still shows the row, but its id no longer leads to a release.
        store.clear();  // an import removed it while the dialog was open
        SelectRow(view, 0);
        DoubleClickCell(view, 0, CAutoBASetDlg::kEaLinkColumn);
        EXPECT_EQ(CurrencyDialog(dialog), nullptr);
        // The double click saves even though it changed nothing.
        EXPECT_EQ(saves, 1);
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(list.entries().empty());
}

TEST(MetaTraderMenu, TheGadgetsPopupOffersEveryMetaTraderCommand) {
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_GADGET_MENU));
    ASSERT_NE(menu, nullptr);
    HMENU shown = GetSubMenu(menu, 0);  // the one popup the gadget and its tray icon show
    for (const UINT command : {ID_AUTO_TRADE_LIST, ID_SIGNAL_TRADE_SETTINGS, ID_ADVISER_SETUP}) {
        const UINT state = GetMenuState(shown, command, MF_BYCOMMAND);
        // GetMenuState answers -1 for a command the menu lacks, which must be told apart from real
        // state flags.
        ASSERT_NE(state, static_cast<UINT>(-1)) << command;
        EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED), 0u) << command;
    }
    // The menu belongs to no window, so it has to be freed here. Its popup goes with it and needs
    // no call of its own.
    DestroyMenu(menu);
}

}  // namespace
