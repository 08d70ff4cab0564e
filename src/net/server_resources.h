// What the programs read from the data server: resource paths below the configured base URL
// (scheme, host and "sv_ticklark/websys/"). Every request is a plain GET without a query string.
#pragma once

#include <string>
#include <string_view>

namespace server {

inline constexpr std::string_view kIndicatorFeed = "iadat2.dat";         // "##" fields, Shift-JIS
inline constexpr std::string_view kNewsFeed = "zrnnews.dat";             // "<<>>" items, EUC-JP
inline constexpr std::string_view kNoticeFeed = "zrninfo.dat";           // "<<>>" items, EUC-JP
inline constexpr std::string_view kMessageFeed = "zrnhnd_message.dat";   // "," fields, Shift-JIS
inline constexpr std::string_view kChangeCounter = "zrnhnd_update.dat";  // a decimal number
inline constexpr std::string_view kSignalFeed = "zrnhnd_data.dat";       // "," fields, Shift-JIS
inline constexpr std::string_view kSenderFeed = "zrnhnd_trader.dat";     // "," fields, Shift-JIS
inline constexpr std::string_view kAccessReport = "acs/aa.php";          // answer ignored
inline constexpr std::string_view kVersion = "prims/version.dat";        // a decimal number
inline constexpr std::string_view kProgramFiles = "prims/";              // + "cfiles.dat" or a file
inline constexpr std::string_view kProgramFileList = "cfiles.dat";

// The resource's address: the base URL followed by the resource path.
inline std::string ResourceUrl(std::string_view baseUrl, std::string_view resource) {
    return std::string(baseUrl) + std::string(resource);
}

}  // namespace server
