/*
 * Turns the server's published version number into a three-way answer and acts on it.
 * CheckServerVersion fetches and compares; OfferUpdate takes that result and reaches the user
 * through UpdateShell alone, so it does no network work itself.
 */
#include "net/version_check.h"

#include "common/record_format.h"
#include "net/server_resources.h"

ServerVersion CheckServerVersion(const UrlFetcher& fetcher, std::string_view serverBaseUrl,
                                 const std::string& cachePath) {
    std::string result;
    if (!fetcher.FetchUrl(server::ResourceUrl(serverBaseUrl, server::kVersion), cachePath, result,
                          HttpVersion::Http10, "")) {
        return ServerVersion::Unknown;
    }
    return record::ParseDecimal(ResponseBody(result)) > kProgramVersion ? ServerVersion::Newer
                                                                         : ServerVersion::NotNewer;
}

std::string UpdaterArguments(int64_t lastUpdaterStart) {
    std::string arguments = "S";
    // Going through uint32_t keeps the low 32 bits, and the signed cast can make them negative:
    // 3000000000 gives "S-1294967296".
    arguments += std::to_string(static_cast<int32_t>(static_cast<uint32_t>(lastUpdaterStart)));
    return arguments;
}

void OfferUpdate(ServerVersion server, bool reportWhenCurrent, int64_t lastUpdaterStart,
                 UpdateShell& shell) {
    if (server == ServerVersion::Newer) {
        if (shell.AskYesNo(kUpdateOffer)) {
            shell.StartUpdaterAndExit(UpdaterArguments(lastUpdaterStart));
        }
        // Declining ends here too, so the notice that the program is current never follows an
        // offer.
        return;
    }
    if (reportWhenCurrent) {
        shell.Inform(server == ServerVersion::Unknown ? kCheckFailed : kAlreadyCurrent);
    }
}
