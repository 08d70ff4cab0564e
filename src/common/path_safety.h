// Rules for paths that come from outside the program (a typed or stored folder text, a file list
// from the server) before anything is written through them: no step back up, no device, no
// alternate data stream, no step that Windows would silently rename.
#pragma once

#include <cstddef>
#include <string_view>

namespace paths {

// A drive path ("C:\...") or a network path ("\\server\share\..."), '\' or '/' separated, whose
// steps are all plain names (see IsPlainRelativePath). Native builds also take "/...".
bool IsPlainAbsolutePath(std::string_view path);

// One or more plain names joined by '\' or '/': not empty, no "." or ".." step, no ':', no
// wildcard, no reserved device name (CON, NUL, COM1, LPT1, ... with or without an extension),
// no step ending in a dot or a blank, no empty step except a single trailing separator.
bool IsPlainRelativePath(std::string_view path);

// The position of the first '\' or '/' at or after `from` that is a character of its own (not
// the second byte of a double-byte character such as "表"); npos when none.
size_t NextSeparator(std::string_view path, size_t from);

}  // namespace paths
