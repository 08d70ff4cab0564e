// Compares the program's version with the one the data server publishes and, when the server's
// is newer and the user agrees, hands over to the updater.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/http_client.h"
#include "res/version.h"

// The build's version as the data server publishes versions: 3.100 is 3100.
inline constexpr int kProgramVersion = TKL_VERSION_MAJOR * 1000 + TKL_VERSION_MINOR;

inline constexpr std::string_view kUpdateOffer =
    "最新バージョンのプログラムが利用可能です。\nアップデートを行いますか？";
inline constexpr std::string_view kAlreadyCurrent = "現在プログラムは最新です。";
// From the menu, a check that could not reach the server must not claim the program is current.
inline constexpr std::string_view kCheckFailed =
    "サーバーに接続できなかったため、更新を確認できませんでした。\n"
    "通信環境を確認して、しばらくしてから再度お試しください。";

enum class ServerVersion { Newer, NotNewer, Unknown };

// Newer only when the fetch succeeded and the server's number is greater than ours; Unknown when
// the fetch failed.
ServerVersion CheckServerVersion(const UrlFetcher& fetcher, std::string_view serverBaseUrl,
                                 const std::string& cachePath);

// "S" and the low 32 bits of the last start by the updater, as a signed decimal.
std::string UpdaterArguments(int64_t lastUpdaterStart);

// What the check needs from the user and the shell.
class UpdateShell {
  public:
    virtual ~UpdateShell() = default;
    virtual bool AskYesNo(std::string_view question) = 0;
    virtual void Inform(std::string_view text) = 0;
    // Starts the updater and ends the program at once; does not return in the program.
    virtual void StartUpdaterAndExit(const std::string& arguments) = 0;
};

// What follows the fetch, on the window's thread: the offer when the server's version is newer
// (and the hand-over when the user agrees), else, from the menu (reportWhenCurrent), the word
// that the program is current or that the server could not be asked; the check at start is
// silent then.
void OfferUpdate(ServerVersion server, bool reportWhenCurrent, int64_t lastUpdaterStart,
                 UpdateShell& shell);
