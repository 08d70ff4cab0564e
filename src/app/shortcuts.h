// The shortcuts that start Ticklark with Windows and from the desktop: where they lie, what they
// point to, and what the setup and general settings dialogs do with them and tell the user.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kShortcutFileName = "ティックラーク.lnk";
// The start-up shortcut's name in older builds; removing the registration still looks for it.
inline constexpr std::string_view kOlderStartupShortcutFileName = "Harrowby.lnk";
inline constexpr std::string_view kProgramFileName = "Ticklark.exe";

// A shell link: the shortcut file and what it starts. Code page 932 texts.
struct ShortcutLink {
    std::string path;
    std::string target;
    std::string arguments;
    std::string description;
    std::string workingFolder;
};

// The user's folders that hold the shortcuts; empty when the shell did not name one.
struct ShortcutFolders {
    std::string startup;
    std::string desktop;
};

// Saves the shell link; true only when the shortcut file was written.
using ShortcutMaker = std::function<bool(const ShortcutLink& link)>;

// What the user is told, with the information icon or with none.
struct ShortcutNotice {
    std::string_view text;
    bool information = false;

    bool operator==(const ShortcutNotice&) const = default;
};

// `folder` and `name` joined by one '\' (a trailing double-byte character whose second byte is
// '\' is not taken for a separator); empty when the folder is.
std::string FileInFolder(std::string_view folder, std::string_view name);

class Shortcuts {
  public:
    Shortcuts(ShortcutFolders folders, std::string programFolder, ShortcutMaker maker);

    const std::string& ProgramFolder() const { return programFolder_; }
    std::string StartupShortcut() const;
    std::string OlderStartupShortcut() const;
    std::string DesktopShortcut() const;

    // The link to the program that a shortcut at `path` holds.
    ShortcutLink LinkAt(std::string path) const;

    // The first-run dialog: makes the shortcut unless it is there; nothing to tell then.
    std::optional<ShortcutNotice> AddStartupUnlessPresent() const;
    std::optional<ShortcutNotice> AddDesktopUnlessPresent() const;

    // The general settings dialog's "登録" and "解除".
    ShortcutNotice RegisterStartup() const;
    ShortcutNotice UnregisterStartup() const;

  private:
    bool Make(const std::string& path) const;

    ShortcutFolders folders_;
    std::string programFolder_;
    ShortcutMaker maker_;
};
