// The shell's folders and shortcut files, read as the shell reads them.
#pragma once

#include <string>

// A special folder of the user (CSIDL_DESKTOPDIRECTORY, CSIDL_STARTUP, ...); empty when unknown.
std::string ShellFolder(int csidl);

// The program a shortcut file starts; empty when it cannot be read.
std::wstring LinkTarget(const std::string& path);
