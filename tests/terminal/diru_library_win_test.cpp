// diru.dll's exports called as an expert adviser calls them, through GetProcAddress. The
// gadget's exchange windows are made and filled by the gadget's own code.
#include <windows.h>

#include <gtest/gtest.h>

#include <ctime>

#include "diru/diru_api.h"
#include "gadget/exchange_windows_win.h"
#include "mt4/exchange_values.h"
#include "mt4/terminal_layout.h"

namespace {

// The library is loaded once for the whole suite and shared through the static library_. If
// loading failed, the fatal assertion in SetUp keeps each test's body from running with a null
// module.
class DiruLibrary : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { library_ = LoadLibraryW(L"diru.dll"); }
    static void TearDownTestSuite() { FreeLibrary(library_); }

    void SetUp() override { ASSERT_NE(library_, nullptr) << "diru.dll beside the test"; }

    // Function comes from decltype of the header's declaration, so the call's signature follows
    // the header. A name that is not exported gives null, which the tests assert against before
    // calling.
    template <typename Function>
    static Function* Export(const char* name) {
        return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library_, name)));
    }

    static inline HMODULE library_ = nullptr;
};

struct NextOrderRead {
    int32_t result;
    int64_t releaseTime;
    int32_t currencyBits, side;
};

// Makes one call with all outputs preset to a nonzero value. Left at zero they would look cleared
// even if the call had not touched them.
NextOrderRead ReadNextOrder(decltype(DiruReadNextOrder)* read) {
    NextOrderRead order{};
    order.releaseTime = order.currencyBits = order.side = 77;  // the call must clear them
    order.result = read(&order.releaseTime, &order.currencyBits, &order.side);
    return order;
}

// A hidden top-level window with the gadget's title and its three anchor controls, as the
// gadget's dialog holds them, with the exchange windows the gadget builds under them.
class GadgetWindows {
  public:
    GadgetWindows() {
        const std::wstring title(mt4::kGadgetWindowTitle.begin(), mt4::kGadgetWindowTitle.end());
        gadget_ = CreateWindowExW(0, L"Static", title.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        std::array<HWND, ExchangeWindows::kGroups> anchors{};
        // The anchors are children of gadget_, so destroying that one window in the destructor
        // takes them along.
        for (HWND& anchor : anchors) {
            anchor = CreateWindowExW(0, L"Static", L"VIS", WS_CHILD, 0, 0, 1, 1, gadget_, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
        }
        exchange.Create(anchors);
        exchange.ResetAll();
    }
    ~GadgetWindows() { DestroyWindow(gadget_); }

    ExchangeWindows exchange;

  private:
    HWND gadget_ = nullptr;
};

// Walks one gadget through its states in order: not running, running with nothing armed, armed
// three times over, emptied, and gone again. The order matters, since the first and last reads
// need the gadget's window not to exist.
TEST_F(DiruLibrary, ReadsTheNextOrderTheGadgetPublishes) {
    auto* read = Export<decltype(DiruReadNextOrder)>("DiruReadNextOrder");
    ASSERT_NE(read, nullptr);
    const NextOrderRead none = ReadNextOrder(read);
    EXPECT_EQ(none.result, kDiruGadgetNotRunning);
    EXPECT_EQ(none.releaseTime, 0);
    EXPECT_EQ(none.currencyBits, 0);
    EXPECT_EQ(none.side, 0);

    // The exported call takes no current time, so the release is set an hour ahead of the real
    // clock instead of a fixed date.
    const int64_t now = std::time(nullptr);
    IndicatorStore store;
    int32_t nextId = 1;
    IndicatorRecord record;
    record.name = "release";
    record.country = 1;
    record.releaseTime = now + 3600;
    const int32_t id = store.add(record, nextId).id;
    AutoTradeList list;
    {
        // The gadget lives only in this block; its windows are destroyed at the closing brace,
        // before the last read.
        GadgetWindows gadget;
        EXPECT_EQ(ReadNextOrder(read).result, kDiruNothingArmed);
        // The side read back is not the direction stored: 0 stays 0, but 1 becomes 2 and 2 becomes
        // 1. The last two cases would catch a plain copy. The first currency value, 0x4001, has
        // bits 0 and 14 set.
        const struct {
            int32_t currencies, direction, side;
        } cases[] = {{0x4001, 0, 0}, {0x02000010, 1, 2}, {0x20000000, 2, 1}};
        for (const auto& c : cases) {
            // The id is the same in each round, so the words are overwritten and published again
            // over the previous order.
            AutoTradeEntry& entry = list.FindOrCreate(id);
            entry.words[AutoTradeEntry::kCurrencyLow] = c.currencies;
            entry.words[AutoTradeEntry::kDirection] = c.direction;
            gadget.exchange.Publish(NextOrderValues(store, list, now));
            const NextOrderRead order = ReadNextOrder(read);
            EXPECT_EQ(order.result, kDiruOrderArmed) << c.currencies;
            EXPECT_EQ(order.releaseTime, now + 3600) << c.currencies;
            EXPECT_EQ(order.currencyBits, c.currencies);
            EXPECT_EQ(order.side, c.side) << c.direction;
        }
        list.Clear();
        // The emptied list has to be published too, as the exchange windows still hold the last
        // order until then.
        gadget.exchange.Publish(NextOrderValues(store, list, now));
        EXPECT_EQ(ReadNextOrder(read).result, kDiruNothingArmed);
    }
    EXPECT_EQ(ReadNextOrder(read).result, kDiruGadgetNotRunning);
}

TEST_F(DiruLibrary, ParsesASignalLineIntoTheAdvisersValues) {
    auto* parse = Export<decltype(DiruParseSignalLine)>("DiruParseSignalLine");
    ASSERT_NE(parse, nullptr);
    int32_t action = 0, side = 0;
    double prices[3] = {};
    int64_t time = 0;
    // The third field, C, comes out as action 2, the fourth, S, as side 2, the fifth as the first
    // price and the ninth as the time. The line end after the tenth field must not disturb the
    // parse.
    EXPECT_EQ(parse(L"為替ラボ東京,EURJPY,C,S,162.5,0.000,0.000,0.10,2026.01.15 18:30:05,102\r\n",
                    &action, &side, &prices[0], &prices[1], &prices[2], &time),
              0);
    EXPECT_EQ(action, 2);
    EXPECT_EQ(side, 2);
    EXPECT_EQ(prices[0], 162.5);
    EXPECT_EQ(prices[1], 0);
    EXPECT_EQ(time, 1768501805);  // 2026-01-15 18:30:05 counted as UTC

    // The codes VUVO.mq4 knows; nothing is written for a line that cannot be used.
    const struct {
        const wchar_t* line;
        int32_t verdict;
    } cases[] = {{L"a,EURJPY,N,B,1,2,3", 1},
                 {L"a,EURJPY,N,B,x,2,3,0.1,2026.01.15 18:30:05", 2},
                 {L"a,EURJPY,N,B,1,2,3,0.1,2026.02.30 18:30:05", 3},
                 {nullptr, 1}};
    // Verdict 1 stands for a line with too few fields, seven here, and for a null line; 2 for a
    // price that is not a number; 3 for a date that does not exist, 30 February.
    for (const auto& c : cases) {
        // No valid line here gives 9, so an action still at 9 afterwards was not written.
        action = side = 9;
        EXPECT_EQ(parse(c.line, &action, &side, &prices[0], &prices[1], &prices[2], &time),
                  c.verdict);
        EXPECT_EQ(action, 9);
    }
}

TEST_F(DiruLibrary, CopiesAColumnIntoTheAdvisersBuffer) {
    auto* column = Export<decltype(DiruSignalColumn)>("DiruSignalColumn");
    ASSERT_NE(column, nullptr);
    const wchar_t* line = L"為替ラボ東京,EURJPY,N,,,";
    // Columns count from 1, and the result is the column's full length even when the copy is cut.
    // EURJPY with a capacity of 4 returns 6 and copies EUR plus the terminator; a capacity of 1
    // leaves room for the terminator alone. Column 0 and the empty column 4 both give -1.
    const struct {
        int32_t number, capacity, length;
        std::wstring copied;
    } cases[] = {{1, 16, 6, L"為替ラボ東京"},
                 {2, 16, 6, L"EURJPY"},
                 {2, 4, 6, L"EUR"},
                 {2, 1, 6, L""},
                 {3, 2, 1, L"N"},
                 {4, 16, -1, L"?"},
                 {0, 16, -1, L"?"}};
    for (const auto& c : cases) {
        // The question mark shows whether the buffer was touched: it must survive where the result
        // is -1.
        wchar_t buffer[16] = L"?";
        EXPECT_EQ(column(line, c.number, buffer, c.capacity), c.length) << c.number;
        EXPECT_EQ(buffer, c.copied) << c.number << " " << c.capacity;
    }
}

TEST_F(DiruLibrary, MatchesSymbolsAndPips) {
    auto* trades = Export<decltype(DiruTradesSymbol)>("DiruTradesSymbol");
    auto* isPair = Export<decltype(DiruSymbolIsPair)>("DiruSymbolIsPair");
    auto* pip = Export<decltype(DiruPipSize)>("DiruPipSize");
    ASSERT_NE(trades, nullptr);
    ASSERT_NE(isPair, nullptr);
    ASSERT_NE(pip, nullptr);
    EXPECT_EQ(trades(1 << 14, L"EURUSD.pro"), 1);  // bit 14: EURUSD
    EXPECT_EQ(trades(1 << 14, L"USDJPY"), 0);
    // With -1 every pair's bit is set, so only the null symbol can cause the refusal.
    EXPECT_EQ(trades(-1, nullptr), 0);
    // Case is ignored, and so is what follows the six letters of the pair.
    EXPECT_EQ(isPair(L"gbpjpy-m", L"GBPJPY"), 1);
    EXPECT_EQ(isPair(L"GBPJPY", nullptr), 0);
    // A price step of 0.001 with 3 as the second argument gives a pip of ten steps.
    EXPECT_DOUBLE_EQ(pip(0.001, 3), 0.01);
}

}  // namespace
