// "ZRGCOPY.csv": the newest trade signals for the signal-copy expert adviser, in the terminal's
// "Files" folder, rewritten whole after each poll that fetched new data.
#pragma once

#include <string>
#include <string_view>

#include "model/settings.h"
#include "mt4/adviser_files.h"
#include "mt4/signal_store.h"
#include "mt4/update_poll.h"

namespace mt4 {

// The file looks at this many of the newest records, whether or not each is long enough.
inline constexpr size_t kSignalsCopied = 21;
// A record is copied when it still holds this many commas without its number.
inline constexpr int kCommasOfCopiedRecord = 8;

// The file's text, one "\n"-ended line per record copied, the oldest first: the record without
// its first field and without trailing commas.
std::string SignalCopyText(const SignalStore& signals);

// The file in the terminal of the signal-trade folder entry; empty when the entry names none.
std::string SignalCopyPath(std::string_view signalTerminalFolder);

// Writes the file after each poll while the signal-copy expert adviser is in place. The file is
// written beside the old one and moved over it, so the adviser never reads half a file; a
// missing "Files" folder or a file held by the terminal leaves it for the next poll.
class SignalCopyFile final : public SignalCopyWriter {
  public:
    SignalCopyFile(const Settings& settings, const SignalAdviserState& adviserState)
        : settings_(settings), adviserState_(adviserState) {}

    void WriteSignalCopyFile(const SignalStore& signals) override;

  private:
    const Settings& settings_;
    const SignalAdviserState& adviserState_;
};

}  // namespace mt4
