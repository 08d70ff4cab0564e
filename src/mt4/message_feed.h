// The messages of the signal view ("zrnhnd_message.dat"): read by the update poll, shown on the
// browser page while the signals view is open. In memory only; main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "mt4/signal_feed.h"
#include "mt4/signal_store.h"

inline constexpr size_t kMaxMessages = 100;
inline constexpr size_t kMessagesOnPage = 10;

// Message field numbers of a line split at ",".
enum MessageField : int { kMessageId = 0, kMessageSender = 1, kMessageKey = 2, kMessageText = 3 };

// Whole message lines by their sort key (greater is newer).
class MessageStore {
  public:
    // Adds every line whose id no stored line carries, under the key of its field 2; a known id
    // is not updated. Then drops the smallest keys down to kMaxMessages.
    void AddFeedLines(const std::vector<std::string>& lines);

    bool empty() const { return lines_.empty(); }
    size_t size() const { return lines_.size(); }
    // Key to line, oldest first.
    const std::multimap<int32_t, std::string>& lines() const { return lines_; }

  private:
    std::multimap<int32_t, std::string> lines_;
    // The ids of the stored lines, so the known-id test need not scan.
    std::multiset<int> ids_;
};

// The page content of the signals view: the newest kMessagesOnPage messages, newest first, each
// "　sender：text<br>\n<br>\n" (an unknown sender shows as empty).
std::string BuildMessagePage(const MessageStore& messages, const SenderNameStore& senders);
