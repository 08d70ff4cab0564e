// The update poll: the data server's change counter, and when it moves, the sender names, the
// messages and the signals read again, the signal alert and the signal copy file. The fetches
// run on a worker; the stores change on the window's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alerts/sound_player.h"
#include "common/background_tasks.h"
#include "common/clock.h"
#include "model/settings.h"
#include "mt4/message_feed.h"
#include "mt4/signal_feed.h"
#include "mt4/signal_store.h"

// A newest signal younger than this (or stamped in the future) sounds on arrival.
inline constexpr int64_t kFreshSignalSeconds = 180;

// Hands the signal store to the signal-copy expert adviser after every fan-out. The writer
// decides from the expert adviser's state whether to write at all.
class SignalCopyWriter {
  public:
    virtual ~SignalCopyWriter() = default;
    virtual void WriteSignalCopyFile(const SignalStore& signals) = 0;
};

// What the poll changes besides its own stores; all of it lives on the window's thread.
struct PollEffects {
    Settings& settings;  // signalId is written; the signal slot's sound is read
    SoundPlayer& sounds;
    const Clock& clock;
    SignalCopyWriter* signalCopy = nullptr;  // none until the copy file exists
};

// What one poll fetched: the counter, and the three feeds when its number had moved. A feed
// left empty could not be fetched.
struct PollFetch {
    std::optional<int32_t> changeNumber;  // none: the counter could not be fetched
    bool fannedOut = false;
    std::optional<std::vector<std::string>> senderLines;
    std::optional<std::vector<std::string>> messageLines;
    std::optional<std::vector<std::string>> signalLines;
};

// The fetching half, for a worker: the counter, and when its number differs from
// `lastChangeNumber`, the sender names, the messages and the signals, in that order.
PollFetch FetchForPoll(const FeedSource& source, int32_t lastChangeNumber);

// The feeds that hang on the change counter; lives as long as the program, never saved.
struct FeedState {
    int32_t lastChangeNumber = 0;
    MessageStore messages;
    SignalStore signals;
    SenderNameStore senderNames;

    // The applying half, on the window's thread: the stores in the order sender names,
    // messages, signals (a feed that could not be fetched is left as it was and waits for the
    // next change of the counter), the new number, the fresh-signal alert and the copy file.
    // True when the counter had moved.
    bool ApplyPoll(const PollFetch& fetched, const PollEffects& effects);

    std::string BuildMessagePage() const { return ::BuildMessagePage(messages, senderNames); }
};

// The counter's number: leading blanks, a sign and digits; anything else reads as 0.
int32_t ReadChangeNumber(std::string_view fetchResult);

// Runs the poll on the background tasks, never two at a time: a poll is not started while the
// one before has not been applied.
class UpdatePoller {
  public:
    // A fetcher for one worker, which gives up when `stop` is stopped.
    using FetcherFactory = std::function<std::unique_ptr<UrlFetcher>(StopSignal& stop)>;

    UpdatePoller(FeedState& feeds, BackgroundTasks& tasks, FetcherFactory makeFetcher,
                 std::string serverBaseUrl, std::string cachePath);

    // Window's thread. Starts a poll; `applied` runs on the window's thread after ApplyPoll with
    // its answer. False when the one before is still running or no worker could start.
    bool Start(PollEffects effects, std::function<void(bool changed)> applied);

    bool Running() const { return running_; }

  private:
    FeedState& feeds_;
    BackgroundTasks& tasks_;
    FetcherFactory makeFetcher_;
    std::string serverBaseUrl_;
    std::string cachePath_;
    bool running_ = false;
};
