/*
 * Builds the copy file's text from the newest records and saves it into the terminal while the
 * adviser state is kSignalAdviserOk. State and folder are read through references at each call, so
 * a change made elsewhere counts from the next write.
 */
#include "mt4/signal_copy_file.h"

#include "common/files.h"
#include "common/text.h"
#include "mt4/terminal_folders.h"

namespace mt4 {

std::string SignalCopyText(const SignalStore& signals) {
    std::string text;
    for (const std::string& record : signals.NewestRecords(kSignalsCopied)) {
        const size_t comma = record.find(',');
        std::string line = comma == record.npos ? record : record.substr(comma + 1);
        if (text::Count(line, ",") < kCommasOfCopiedRecord) {
            continue;
        }
        // For a line of commas only the search gives npos, and npos + 1 is 0, so the line becomes
        // empty.
        line.erase(line.find_last_not_of(',') + 1);
        // Records come newest first; inserting at the front turns the order round.
        text.insert(0, line + "\n");
    }
    return text;
}

std::string SignalCopyPath(std::string_view signalTerminalFolder) {
    const std::string dataFolder = ResolveDataFolder(signalTerminalFolder, false);
    if (dataFolder.empty()) {
        return {};
    }
    return LayoutOfTerminal(dataFolder).files + std::string(kSignalCopyFile);
}

void SignalCopyFile::WriteSignalCopyFile(const SignalStore& signals) {
    if (adviserState_ != kSignalAdviserOk) {
        return;
    }
    const std::string path = SignalCopyPath(settings_.signalTerminalFolder);
    if (!path.empty()) {
        files::SaveText(path, SignalCopyText(signals));
    }
}

}  // namespace mt4
