#include "mt4/message_feed.h"

#include "common/record_format.h"
#include "common/text.h"

namespace {

std::string LineField(std::string_view line, int n) {
    std::string field;
    text::Field(line, ",", n, field);
    return field;
}

int MessageNumber(std::string_view line, int n) {
    return record::ParseDecimal(LineField(line, n));
}

}  // namespace

void MessageStore::AddFeedLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // Ids are compared by value, not as text: an id written as "007" would otherwise never
        // match its own line and be added again at every poll.
        const int id = MessageNumber(line, kMessageId);
        if (ids_.count(id) != 0) {
            continue;
        }
        ids_.insert(id);
        lines_.emplace(MessageNumber(line, kMessageKey), line);
    }
    while (lines_.size() > kMaxMessages) {
        ids_.erase(ids_.find(MessageNumber(lines_.begin()->second, kMessageId)));
        lines_.erase(lines_.begin());
    }
}

std::string BuildMessagePage(const MessageStore& messages, const SenderNameStore& senders) {
    std::string page;
    size_t shown = 0;
    for (auto it = messages.lines().rbegin();
         it != messages.lines().rend() && shown < kMessagesOnPage; ++it, ++shown) {
        page += "　";
        page += senders.SenderName(MessageNumber(it->second, kMessageSender));
        page += "：";
        page += LineField(it->second, kMessageText);
        page += "<br>\n<br>\n";
    }
    return page;
}
