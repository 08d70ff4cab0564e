// One update from start to end, on a worker thread: the file list fetched into the program
// folder, every wanted file fetched into a staging folder and checked, and only when all of them
// arrived and passed, all moved into place together.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "updater/file_list.h"
#include "updater/staged_install.h"

namespace updater {

inline constexpr std::string_view kFileListName = "cfiles.dat";
// Below the program folder; emptied of what a run put there whatever its end.
inline constexpr std::string_view kStagingFolder = "system\\update-staging\\";
// No file of the program comes near this; a larger body is a fault of the server.
inline constexpr size_t kMaxFileBytes = size_t{64} << 20;
inline constexpr int kDownloadDeadlineMs = 10 * 60 * 1000;  // per file, on a slow line
// A file the exiting gadget still holds is retried for five seconds.
inline constexpr int kMoveAttempts = 10;
inline constexpr int kMovePauseMs = 500;

inline constexpr std::string_view kCompletedMessage =
    "アップデートが完了しました。プログラムを起動します。\n";
inline constexpr std::string_view kFailedMessage = "アップデートに失敗しました。.\n";

// The status line that names the file the update failed on.
std::string FailureStatus(std::string_view fileName);

struct UpdateJob {
    std::string programFolder;  // with a trailing '\'
    std::string baseUrl;        // the data server, ending in "sv_ticklark/websys/"
    UpdateMode mode;
};

// What a run reaches outside itself; the updater hands in the system's, tests their own.
struct UpdateServices {
    // Fetches the URL into the file: false on an error status, a body over kMaxFileBytes or any
    // other failure, and then no file is left.
    std::function<bool(const std::string& url, const std::string& path)> download;
    // Whether a fetched program or library carries the signature the updater trusts.
    std::function<bool(const std::string& path)> isTrustedProgram;
    MoveFunction move;
    // The status line, whenever the run turns to the next file.
    std::function<void(const std::string& status)> progress;
    // Asked before each file: the user wants to stop.
    std::function<bool()> stopRequested;
};

struct UpdateOutcome {
    enum class Result { Completed, Failed, Stopped };
    Result result;
    std::string failedFile;  // the name of the file that failed
};

UpdateOutcome RunUpdate(const UpdateJob& job, const UpdateServices& services);

// The system's URL download with the size cap and the deadline above, given up as soon as
// `stopRequested` answers true.
std::function<bool(const std::string& url, const std::string& path)> SystemDownload(
    std::function<bool()> stopRequested);

}  // namespace updater
