// The update poll: the data server's change counter, and when it moves, the sender names, the
// messages and the signals read again, the signal alert and the signal copy file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "alerts/sound_player.h"
#include "app/settings.h"
#include "common/clock.h"
#include "mt4/signal_feed.h"
#include "mt4/signal_store.h"
#include "net/message_feed.h"

// A newest signal younger than this (or stamped in the future) sounds on arrival.
inline constexpr int64_t kFreshSignalSeconds = 180;

// Hands the signal store to the signal-copy expert adviser after every fan-out. The writer
// decides from the expert adviser's state whether to write at all.
class SignalCopyWriter {
  public:
    virtual ~SignalCopyWriter() = default;
    virtual void WriteSignalCopyFile(const SignalStore& signals) = 0;
};

// What the poll needs from the program around it.
struct UpdatePollContext {
    FeedSource source;
    Settings& settings;  // signalId is written; the signal slot's sound is read
    SoundPlayer& sounds;
    const Clock& clock;
    SignalCopyWriter* signalCopy = nullptr;  // none until the copy file exists
};

// The feeds that hang on the change counter; lives as long as the program, never saved.
struct FeedState {
    int32_t lastChangeNumber = 0;
    MessageStore messages;
    SignalStore signals;
    SenderNameStore senderNames;

    // True when the counter differed from the last one seen and the feeds were read again
    // (whether or not each of them could be fetched); false when the counter could not be
    // fetched or did not change.
    bool PollForUpdates(const UpdatePollContext& context);

    void ReadMessageFeed(const FeedSource& source) { ::ReadMessageFeed(source, messages); }
    std::string BuildMessagePage() const { return ::BuildMessagePage(messages, senderNames); }
};

// The counter's number: leading blanks, a sign and digits; anything else reads as 0.
int32_t ReadChangeNumber(std::string_view fetchResult);
