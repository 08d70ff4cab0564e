#include "net/version_check.h"

#include "common/record_format.h"
#include "net/server_resources.h"

bool IsNewerVersionAvailable(const UrlFetcher& fetcher, std::string_view serverBaseUrl,
                             const std::string& cachePath) {
    std::string result;
    if (!fetcher.FetchUrl(server::ResourceUrl(serverBaseUrl, server::kVersion), cachePath, result,
                          HttpVersion::Http10, "")) {
        return false;
    }
    return record::ParseDecimal(ResponseBody(result)) > kProgramVersion;
}

std::string UpdaterArguments(int64_t lastUpdaterStart) {
    std::string arguments = "S";
    arguments += std::to_string(static_cast<int32_t>(static_cast<uint32_t>(lastUpdaterStart)));
    return arguments;
}

void OfferUpdate(bool newerAvailable, bool reportWhenCurrent, int64_t lastUpdaterStart,
                 UpdateShell& shell) {
    if (newerAvailable) {
        if (shell.AskYesNo(kUpdateOffer)) {
            shell.StartUpdaterAndExit(UpdaterArguments(lastUpdaterStart));
        }
        return;
    }
    if (reportWhenCurrent) {
        shell.Inform(kAlreadyCurrent);
    }
}
