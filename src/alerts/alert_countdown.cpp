/*
 * Builds the countdown line in a local buffer and replaces the kept text only when the two differ.
 * Update asks the store for the next candidate, formats the seconds left and gives the name
 * whatever room the other pieces leave. The text has no terminator, so size_ alone marks its end.
 */
#include "alerts/alert_countdown.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/text.h"

namespace {

constexpr std::string_view kPrefix = "次のアラート ";
constexpr std::string_view kUntil = " まで ";
constexpr int64_t kSecondsPerDay = 86400;

// "HH:MM:SS", or "D日 HH:MM:SS" from a day on; its length.
size_t FormatTimeLeft(int64_t seconds, char* out, size_t room) {
    // 97445 seconds give 1 day and a rest of 11045, written as 1日 03:04:05.
    const int64_t days = seconds / kSecondsPerDay;
    const int64_t rest = seconds % kSecondsPerDay;
    const int hours = static_cast<int>(rest / 3600);
    const int minutes = static_cast<int>(rest / 60 % 60);
    const int secs = static_cast<int>(rest % 60);
    const int length = days > 0 ? std::snprintf(out, room, "%lld日 %02d:%02d:%02d",
                                                static_cast<long long>(days), hours, minutes, secs)
                                : std::snprintf(out, room, "%02d:%02d:%02d", hours, minutes, secs);
    // snprintf returns the length it wanted, or a negative value on failure; the clamp turns that
    // into 0 to room - 1.
    return std::min(static_cast<size_t>(std::max(length, 0)), room - 1);
}

// The longest start of `text` of at most `limit` bytes that ends between two characters.
size_t WholeCharactersWithin(std::string_view text, size_t limit) {
    size_t end = 0;
    while (end < text.size()) {
        // With a limit of 5, three two-byte characters end at 4: the third would reach 6.
        const size_t next = end + (text::IsLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1);
        if (next > limit || next > text.size()) {
            break;
        }
        end = next;
    }
    return end;
}

}  // namespace

bool AlertCountdown::Update(const IndicatorStore& store, int64_t now) {
    std::array<char, kCapacity> text;
    size_t size = 0;
    if (const IndicatorRecord* next = store.nextAlertCandidate(now)) {
        std::array<char, 32> timeLeft;
        const size_t timeLeftSize =
            FormatTimeLeft(next->releaseTime - now, timeLeft.data(), timeLeft.size());
        // Keeps the four pieces within kCapacity, so the copies below need no bounds check.
        const size_t nameRoom = kCapacity - kPrefix.size() - kUntil.size() - timeLeftSize;
        const std::string_view name(next->name.data(), WholeCharactersWithin(next->name, nameRoom));
        for (std::string_view piece :
             {kPrefix, name, kUntil, std::string_view(timeLeft.data(), timeLeftSize)}) {
            std::memcpy(text.data() + size, piece.data(), piece.size());
            size += piece.size();
        }
    }
    if (std::string_view(text.data(), size) == Text()) {
        return false;
    }
    text_ = text;
    size_ = size;
    return true;
}
