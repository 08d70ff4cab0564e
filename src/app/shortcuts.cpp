/*
 * Works out where the program's shortcuts lie, has the supplied maker save them and turns each
 * outcome into a notice for the user. The folders, program folder and maker are set at
 * construction and the actions are const, so whether a shortcut exists is asked of the file system
 * on each call. An action builds its path, tests for a file there, then goes through Make or
 * removes files. An empty folder gives an empty path, which ends in a failure or not-registered
 * notice.
 */
#include "app/shortcuts.h"

#include "common/os.h"
#include "common/product.h"
#include "common/text.h"

namespace {

constexpr std::string_view kStartupAdded =
    "ティックラークをPC起動時に同時起動するように設定しました。";
constexpr std::string_view kStartupAddFailed = "PC起動時の同時起動登録に失敗しました。";
constexpr std::string_view kDesktopAdded = "ティックラークをデスクトップに作成しました。";
constexpr std::string_view kDesktopAddFailed = "デスクトップへのショートカット作成に失敗しました。";
constexpr std::string_view kAlreadyRegistered = "既にスタートアップに登録されています。";
constexpr std::string_view kRegistered = "スタートアップに登録しました。";
constexpr std::string_view kRegisterFailed = "スタートアップに登録に失敗しました。";
constexpr std::string_view kNotRegistered =
    "スタートアップに登録されていないか登録を検出出来ません。\n"
    "登録されている場合には手動で削除してください。\n";
constexpr std::string_view kUnregistered = "スタートアップ解除に成功しました。";
constexpr std::string_view kUnregisterFailed = "スタートアップ解除に失敗しました。";

// The texts are views of string literals, so a notice may outlive the call that made it.
ShortcutNotice Told(bool succeeded, std::string_view success, std::string_view failure) {
    return succeeded ? ShortcutNotice{success, true} : ShortcutNotice{failure, false};
}

}  // namespace

std::string FileInFolder(std::string_view folder, std::string_view name) {
    if (folder.empty()) {
        return {};
    }
    return text::WithTrailingBackslash(std::string(folder)).append(name);
}

// The maker must hold a callable: Make calls it unchecked, and an empty std::function would throw.
Shortcuts::Shortcuts(ShortcutFolders folders, std::string programFolder, ShortcutMaker maker)
    : folders_(std::move(folders)),
      programFolder_(std::move(programFolder)),
      maker_(std::move(maker)) {}

std::string Shortcuts::StartupShortcut() const {
    return FileInFolder(folders_.startup, kShortcutFileName);
}

std::string Shortcuts::OlderStartupShortcut() const {
    return FileInFolder(folders_.startup, kOlderStartupShortcutFileName);
}

std::string Shortcuts::DesktopShortcut() const {
    return FileInFolder(folders_.desktop, kShortcutFileName);
}

ShortcutLink Shortcuts::LinkAt(std::string path) const {
    // Filled by position, so the values must keep ShortcutLink's field order.
    return {std::move(path), FileInFolder(programFolder_, kProgramFileName), "",
            std::string(kProductCaption), programFolder_};
}

bool Shortcuts::Make(const std::string& path) const {
    // Without the shell's folder there is nowhere to put it.
    return !path.empty() && maker_(LinkAt(path));
}

std::optional<ShortcutNotice> Shortcuts::AddStartupUnlessPresent() const {
    const std::string path = StartupShortcut();
    // Only the path is tested, not what the link points to. An empty path falls through to Make,
    // which fails, so the user is told.
    if (!path.empty() && os::PathExists(path)) {
        return std::nullopt;
    }
    return Told(Make(path), kStartupAdded, kStartupAddFailed);
}

std::optional<ShortcutNotice> Shortcuts::AddDesktopUnlessPresent() const {
    const std::string path = DesktopShortcut();
    if (!path.empty() && os::PathExists(path)) {
        return std::nullopt;
    }
    return Told(Make(path), kDesktopAdded, kDesktopAddFailed);
}

ShortcutNotice Shortcuts::RegisterStartup() const {
    const std::string path = StartupShortcut();
    // A file already there is left as it is and reported without the information icon.
    if (!path.empty() && os::PathExists(path)) {
        return {kAlreadyRegistered, false};
    }
    return Told(Make(path), kRegistered, kRegisterFailed);
}

ShortcutNotice Shortcuts::UnregisterStartup() const {
    const std::string current = StartupShortcut();
    const std::string older = OlderStartupShortcut();
    const auto present = [](const std::string& path) {
        return !path.empty() && os::PathExists(path);
    };
    // Either file name counts as a registration.
    if (!present(current) && !present(older)) {
        return {kNotRegistered, false};
    }
    const bool removed = os::RemoveFile(current) || os::RemoveFile(older);
    return Told(removed, kUnregistered, kUnregisterFailed);
}
