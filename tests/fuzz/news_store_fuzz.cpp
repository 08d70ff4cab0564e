// "iasnews.dat" and "ianews.dat", the news and notice stores, as the gadget loads them. Whatever
// the file held, the items read from it are saved and read back as the same items in the same
// order, and the pane's questions about them can be answered.
#include <string>

#include "fuzz_support.h"
#include "news/news_store.h"
#include "same_records.h"

namespace {

constexpr int64_t kPreviousFetch = 1765800000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchFile(std::string(kNewsStoreFile));
    fuzz::WriteFile(path, fuzz::Text(data, size));
    NewsStore store(kNewsStoreKind);
    store.Load(path);
    const int unread = store.CountUnread();
    FUZZ_CHECK(unread >= 0 && static_cast<size_t>(unread) <= store.Size());
    FUZZ_CHECK(store.UnreadPosition(unread) == -1);
    if (unread > 0) {
        const int position = store.UnreadPosition(unread - 1);
        FUZZ_CHECK(position >= 0 && store.Newest(static_cast<size_t>(position))->unread);
    }
    if (const iaNews* newest = store.NewestNewItem(kPreviousFetch)) {
        FUZZ_CHECK(newest->unread && !newest->announced && newest->time > kPreviousFetch);
    }

    FUZZ_CHECK(store.Save(path));
    NewsStore again(kNewsStoreKind);
    again.Load(path);
    FUZZ_CHECK(fuzz::SameItems(store, again));
    return 0;
}
