// "iaacm.dat", the auto-trade entries. Whatever the file held, the entries read from it are saved
// and read back as the same entries, and each can be shown.
#include "fuzz_support.h"
#include "mt4/auto_trade_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchFile(std::string(kAutoTradeFile));
    fuzz::WriteFile(path, fuzz::Text(data, size));
    AutoTradeList list;
    list.Load(path);
    for (const auto& [id, entry] : list.entries()) {
        FUZZ_CHECK(entry.indicatorId() == id);
        FUZZ_CHECK(!CurrencyText(entry).empty());
        DirectionText(entry);
    }

    list.Save(path);
    AutoTradeList again;
    again.Load(path);
    FUZZ_CHECK(again.entries().size() == list.entries().size());
    for (const auto& [id, entry] : list.entries()) {
        const AutoTradeEntry* reread = again.Find(id);
        FUZZ_CHECK(reread != nullptr && reread->words == entry.words);
    }
    return 0;
}
