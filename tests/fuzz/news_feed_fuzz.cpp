// "zrnnews.dat" and "zrninfo.dat", the news and notice feeds, as the download thread hands them
// to the gadget: merged into the stores (the second time over what the first made), announced,
// saved. The saved files read back with every item as the store holds it, whatever bytes the
// feed's texts held (times within the 32 bits a file keeps), and a notice body in a balloon is
// never cut inside a double-byte character.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/text.h"
#include "fuzz_support.h"
#include "news/news_feeds.h"
#include "quiet_surroundings.h"
#include "same_records.h"

namespace {

using fuzz::FixedClock;
using fuzz::kNow;
using fuzz::SilentPlayer;

class SilentView final : public NewsView {
  public:
    void ShowBalloon(BalloonKind, const std::string&, const std::string&, int) override {}
    void SwitchToNews() override {}
    void SwitchToNotices() override {}
};

void CheckBalloonBody(std::string_view body) {
    const std::string shown = NoticeBalloonBody(body);
    FUZZ_CHECK(shown.size() <= 81);
    if (shown.size() == 81) {
        const auto last = static_cast<unsigned char>(shown.back());
        FUZZ_CHECK(!(text::IsLeadByte(last) && text::BeginsCharacter(shown, shown.size() - 1)));
    }
}

// The file keeps the low 32 bits of a time.
bool TimesFitTheFile(const NewsStore& store) {
    for (const auto& [key, item] : store.AllItems()) {
        if (item.time < 0 || item.time > UINT32_MAX) {
            return false;
        }
    }
    return true;
}

// A refreshed item keeps its place in memory when its time changed; the file keeps the items in
// store order and a load places each by its time, after those of equal time read before it.
void CheckSaved(const NewsStore& store, const std::string& path) {
    if (store.Size() == 0 || !TimesFitTheFile(store)) {
        return;
    }
    std::vector<const iaNews*> expected;
    for (const auto& [time, item] : store.AllItems()) {
        expected.push_back(&item);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const iaNews* a, const iaNews* b) { return a->time < b->time; });
    NewsStore saved(store.Kind());
    saved.Load(path);
    FUZZ_CHECK(saved.Size() == expected.size());
    auto next = expected.begin();
    for (const auto& [time, item] : saved.AllItems()) {
        FUZZ_CHECK(time == item.time && fuzz::SameFields(item, **next++));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string newsPath = fuzz::ScratchFile(std::string(kNewsStoreFile));
    static const std::string noticePath = fuzz::ScratchFile(std::string(kNoticeStoreFile));
    const std::string_view feed = fuzz::Text(data, size);
    NewsStore newsStore(kNewsStoreKind);
    NewsStore noticeStore(kNoticeStoreKind);
    Settings settings;
    const ViewMode viewMode = ViewMode::Notices;
    SilentPlayer player;
    SilentView view;
    const FixedClock clock;
    SaveReport saves(newsPath);
    NewsFeeds feeds({newsStore, noticeStore, newsPath, noticePath, settings, viewMode, player, view,
                     clock, saves});
    for (int delivery = 0; delivery < 2; ++delivery) {
        feeds.HandleNewsResult(feed);
        feeds.HandleNoticeResult(feed);
    }
    CheckSaved(newsStore, newsPath);
    CheckSaved(noticeStore, noticePath);
    CheckBalloonBody(feed);
    for (const auto& [time, item] : noticeStore.AllItems()) {
        CheckBalloonBody(item.text);
    }
    return 0;
}
