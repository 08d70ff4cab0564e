// Shortcut files through the shell: the link object, and the user's start-up folder and desktop.
#pragma once

#include <windows.h>

#include <string>

#include "app/shortcuts.h"

// Saves a shell link at `linkPath` that starts `target`; the arguments, description and working
// folder are set only when given. COM is initialised for the call and released after it. True
// only when the shortcut file was saved.
bool CreateShortcut(const std::string& linkPath, const std::string& target,
                    const std::string& arguments, const std::string& description,
                    const std::string& workingFolder);

// The current user's start-up folder and desktop, as the shell's known folders name them.
ShortcutFolders UserShortcutFolders();

// The program's shortcuts in the user's folders, made by CreateShortcut.
Shortcuts UserShortcuts(const std::string& programFolder);

// What a shortcut action tells the user, in a message box over `owner`.
void ShowShortcutNotice(HWND owner, const ShortcutNotice& notice);
