// One update from start to end, on a worker thread: the signed manifest fetched and checked
// first, then the file list; every wanted file is checked against the manifest before anything
// is fetched, fetched into a staging folder and compared with the manifest's size and SHA-256,
// and only when all of them arrived and passed, all moved into place together.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// The word Ticklark is started with after a completed update.
inline constexpr std::string_view kStartedByUpdater = "byupdater";

inline constexpr std::string_view kCompletedMessage =
    "アップデートが完了しました。プログラムを起動します。\n";
inline constexpr std::string_view kFailedMessage = "アップデートに失敗しました。.\n";

struct UpdateJob {
    std::string programFolder;  // with a trailing '\'
    std::string baseUrl;        // the data server, ending in "sv_ticklark/websys/"
    UpdateMode mode;
    int installedVersion = 0;  // a release older than this is refused
};

// What a run reaches outside itself; the updater hands in the system's, tests their own.
struct UpdateServices {
    // Fetches the URL into the file: false on an error status, a body over kMaxFileBytes or any
    // other failure, and then no file is left.
    std::function<bool(const std::string& url, const std::string& path)> download;
    // Whether the signature file is a valid signature of the manifest file by a pinned signer.
    std::function<bool(const std::string& manifest, const std::string& signature)>
        isSignedManifest;
    // Whether a fetched program or library carries the signature the updater trusts.
    std::function<bool(const std::string& path)> isTrustedProgram;
    MoveFunction move;
    // The status line, whenever the run turns to the next file.
    std::function<void(const std::string& status)> progress;
    // Asked before each file: the user wants to stop.
    std::function<bool()> stopRequested;
};

// Why a run failed; each has its status line.
enum class UpdateFailure {
    Download,        // a file could not be fetched (or its list entry leaves the folder)
    NotSigned,       // the manifest's signature, or a program's, is not a pinned signer's
    NotInManifest,   // the list names a file the signed manifest does not
    Altered,         // a fetched file differs from the manifest's size or SHA-256
    OlderRelease,    // the manifest is of a release older than the one installed
    ProtectedFile,   // the settings or the user's data would be replaced
    NamedTwice,      // two entries name one target
    NotReplaced,     // a file could not be moved in; everything was put back
};

struct UpdateOutcome {
    enum class Result { Completed, Failed, Stopped };
    Result result;
    UpdateFailure failure = UpdateFailure::Download;
    std::string failedFile;  // the name of the file that failed
    // Targets whose old copy could not be put back after a failure: still "<target>.old".
    std::vector<std::string> unrestored;
};

UpdateOutcome RunUpdate(const UpdateJob& job, const UpdateServices& services);

// The status line that names the cause and the file the update failed on.
std::string FailureStatus(UpdateFailure failure, std::string_view fileName);

// The message that asks the user to put the named files back by hand; empty for none.
std::string UnrestoredMessage(const std::vector<std::string>& targets);

// The system's URL download with the size cap and the deadline above, given up as soon as
// `stopRequested` answers true.
std::function<bool(const std::string& url, const std::string& path)> SystemDownload(
    std::function<bool()> stopRequested);

}  // namespace updater
