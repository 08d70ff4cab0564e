// The auto-trade dialogs of the real program, reached through its menu: arming a release an hour
// ahead for two pairs in one direction, what "iaacm.dat" and the exchange windows then carry,
// and clearing it again. Pictures of both dialogs go to the artifacts.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "calendar/indicator_store.h"
#include "e2e/gadget_driver.h"
#include "e2e/remote_list_view.h"
#include "e2e/ticklark_process.h"
#include "mt4/auto_trade_list.h"
#include "res/resource.h"

namespace {

constexpr wchar_t kListTitle[] = L"自動売買シグナル設定";
constexpr wchar_t kCurrencyTitle[] = L"対象通貨設定";
// The bit number of a pair is its row in the currency list: AUDJPY is row 2 and USDJPY row 25, so
// the mask is 4 + 33554432 = 33554436.
constexpr int32_t kAudJpyAndUsdJpy = 1 << 2 | 1 << 25;

class AutoTradeMenuTest : public ::testing::Test {
  protected:
    // The settings and the store must be on disk before the test body starts the program, which
    // reads them at start-up. The release time is kept for comparison with the published one.
    void SetUp() override {
        program.PointAtServer(kClosedServerUrl);
        WriteAcceptedSettings(program.Folder());
        releaseTime = WriteTickedRelease(
            program.Folder() + "setting\\" + std::string(kIndicatorStoreFile), 3600);
    }

    // Loads the file afresh at each call, so it shows what the program has saved by then. An empty
    // list gives a default entry, since begin() of an empty container must not be dereferenced.
    AutoTradeEntry SavedEntry() const {
        AutoTradeList saved;
        saved.Load(program.Folder() + "setting\\iaacm.dat");
        return saved.entries().empty() ? AutoTradeEntry{} : saved.entries().begin()->second;
    }

    ProgramCopy program;
    // Must stay below `program`: members are built in order of declaration and destroyed in
    // reverse, so the process object is made from a finished copy and goes before it.
    TicklarkProcess ticklark{program};
    int64_t releaseTime = 0;
};

TEST_F(AutoTradeMenuTest, ArmingTwoPairsBuyOnlyIsSavedAndPublishedAndClearingUndoesIt) {
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);

    // Posted, because a sent command returns only when its handler does, which for a modal dialog
    // is after it closes.
    PostMessageW(gadget, WM_COMMAND, ID_AUTO_TRADE_LIST, 0);
    HWND dialog = WaitForWindow(kDialogClass, kListTitle);
    ASSERT_NE(dialog, nullptr);
    const RemoteListView rows(GetDlgItem(dialog, IDC_AUTO_TRADE_LIST));
    ASSERT_TRUE(rows.Usable());
    ASSERT_EQ(rows.ItemCount(), 1);
    // The first column holds more than the release's name, so the name is searched for together
    // with the bracket before it.
    EXPECT_NE(rows.ItemText(0, 0).find("]米・FRB議長会見"), std::string::npos);
    EXPECT_EQ(rows.ItemText(0, 1), "設定無し");

    ASSERT_TRUE(rows.DoubleClickCell(0, 1));
    HWND currencies = WaitForWindow(kDialogClass, kCurrencyTitle);
    ASSERT_NE(currencies, nullptr);
    const RemoteListView pairs(GetDlgItem(currencies, IDC_CURRENCY_LIST));
    ASSERT_EQ(pairs.ItemCount(), 29);
    EXPECT_EQ(pairs.ItemText(2, 0), "AUDJPY");
    EXPECT_EQ(pairs.ItemText(25, 0), "USDJPY");
    ASSERT_TRUE(pairs.SetChecked(2, true));
    ASSERT_TRUE(pairs.SetChecked(25, true));
    // CB_SETCURSEL raises no CBN_SELCHANGE, so the choice reaches the entry only if the dialog
    // reads the box itself.
    SendMessageW(GetDlgItem(currencies, IDC_CURRENCY_DIRECTION), CB_SETCURSEL, 2, 0);  // 買いのみ
    SaveDialogPicture(currencies, "dialog-auto-trade-currencies");
    Press(currencies, IDOK);
    ASSERT_TRUE(WaitForWindowGone(currencies));

    EXPECT_TRUE(WaitUntil([&] { return rows.ItemText(0, 1) == "AUDJPY,USDJPY"; }, 5000));
    EXPECT_EQ(rows.ItemText(0, 2), "買");
    SaveDialogPicture(dialog, "dialog-auto-trade-list");
    // Read while the list dialog is still open: the choice must be in the file once the row shows
    // it, not only after closing.
    const AutoTradeEntry armed = SavedEntry();
    EXPECT_EQ(armed.words[AutoTradeEntry::kCurrencyLow], kAudJpyAndUsdJpy);
    EXPECT_EQ(armed.words[AutoTradeEntry::kDirection], 2);
    // Published within one period of 5 s, while the dialog is still open.
    EXPECT_TRUE(WaitUntil(
        [&] {
            // Windows that are not there yet count as "not yet" and the wait goes on. Both times
            // are cut to 32 bits because only the low half is published.
            const std::optional<PublishedOrder> order = ReadPublishedOrder(gadget);
            return order && order->currencies == kAudJpyAndUsdJpy &&
                   static_cast<uint32_t>(order->releaseTime) == static_cast<uint32_t>(releaseTime);
        },
        6000));
    // The direction is numbered differently in the two places: the file holds 2 for buy only, the
    // exchange window 1.
    EXPECT_EQ(ReadPublishedOrder(gadget)->direction, 1);  // buy only, as the adviser reads it

    Press(dialog, IDC_AUTO_TRADE_CLEAR_ALL);
    EXPECT_TRUE(WaitUntil([&] { return rows.ItemText(0, 1) == "設定無し"; }, 5000));
    EXPECT_EQ(SavedEntry().words[AutoTradeEntry::kCurrencyLow], 0);
    // The windows follow at the next publication, at most 5 s later, so 6 s leave one to spare.
    EXPECT_TRUE(WaitUntil([&] { return ReadPublishedOrder(gadget)->releaseTime == 0; }, 6000));

    Press(dialog, IDCANCEL);
    ASSERT_TRUE(WaitForWindowGone(dialog));
    PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
    EXPECT_EQ(ticklark.WaitForExit(), 0);
}

}  // namespace
