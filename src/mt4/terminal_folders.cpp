#include "mt4/terminal_folders.h"

#include <utility>

#include "common/os.h"
#include "common/path_safety.h"
#include "common/text.h"
#include "mt4/terminal_layout.h"

namespace mt4 {
namespace {

// A folder typed with '/' already ends in a separator that Windows takes.
std::string WithBackslash(std::string folder) {
    return !folder.empty() && folder.back() == '/' ? folder
                                                   : text::WithTrailingBackslash(std::move(folder));
}

// The newer layout keeps everything inside "MQL4" (any kind of entry of that name counts).
bool HasMql4Folder(const std::string& folder) {
    return os::PathExists(folder + "MQL4");
}

}  // namespace

std::string ResolveDataFolder(std::string_view entry, bool addBackslash) {
    // The second byte of a double-byte character may be 0x7C ("ポ"): that is no '|'.
    const size_t bar = text::FindCharacter(entry, '|');
    std::string folder(
        bar == entry.npos
            ? entry
            : entry.substr(bar + 1, text::FindCharacter(entry, '|', bar + 1) - bar - 1));
    if (!paths::IsPlainAbsolutePath(folder)) {
        return {};
    }
    return addBackslash ? WithBackslash(std::move(folder)) : folder;
}

std::string TerminalRoot(std::string folder) {
    if (folder.empty()) {
        return folder;
    }
    folder = WithBackslash(std::move(folder));
    return HasMql4Folder(folder) ? folder + "MQL4\\" : folder;
}

DataFolderLayout LayoutOfTerminal(const std::string& dataFolder) {
    const std::string folder = WithBackslash(dataFolder);
    return LayoutOf(folder, HasMql4Folder(folder));
}

bool IsTerminalFolder(const std::string& folder) {
    int present = 0;
    for (const std::string_view name : kInstallFolders) {
        present += os::PathExists(folder + std::string(name)) ? 1 : 0;
    }
    return present >= kInstallFoldersRequired;
}

std::string OriginEntry(std::string_view originBytes, const std::string& dataFolder) {
    std::u16string utf16;
    for (size_t i = 0; i + 1 < originBytes.size(); i += 2) {
        utf16 += static_cast<char16_t>(static_cast<unsigned char>(originBytes[i]) |
                                       static_cast<unsigned char>(originBytes[i + 1]) << 8);
    }
    // The byte-order mark and anything else the code page lacks come out as '?', and so does
    // what no folder name holds: a '|' would end the installation text early (the entry would
    // name a data folder of the file's choosing), a control character such as a NUL would cut
    // or split the entry where it is shown or kept.
    std::string installation = os::Utf16ToCp932(utf16);
    for (size_t at = 0; at < installation.size(); ++at) {
        const auto byte = static_cast<unsigned char>(installation[at]);
        if (text::IsLeadByte(byte)) {
            ++at;  // its second byte may be 0x7C ("ポ"): no '|'
        } else if (byte < 0x20 || byte == '|') {
            installation[at] = '?';
        }
    }
    const size_t first = installation.find_first_not_of('?');
    installation = first == installation.npos
                       ? std::string()
                       : installation.substr(first, installation.find_last_not_of('?') - first + 1);
    return installation + "|" + dataFolder;
}

}  // namespace mt4
