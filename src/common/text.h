// Byte-string helpers shared by every parser. Texts are code page 932 bytes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// True for the first byte of a code page 932 double-byte character.
bool IsLeadByte(unsigned char byte);

// True when byte `position` begins a character (and at the end of the text). A trail byte can
// look like a lead byte or like ASCII ("ス" is 0x83 0x58, "X" is 0x58), so this walks from the
// start.
bool BeginsCharacter(std::string_view text, size_t position);

// The characters of the text, one or two bytes each; a lead byte at the very end stands alone.
std::vector<std::string_view> Characters(std::string_view text);

// The first `c` (an ASCII byte) at or after `from` that is a character of its own, not the
// second byte of a double-byte one ("表" is 0x95 0x5C, "ポ" 0x83 0x7C); npos when none.
size_t FindCharacter(std::string_view text, char c, size_t from = 0);

// Whether a path ends with a '\' of its own, and the path with one appended unless it does.
bool EndsWithBackslash(std::string_view path);
std::string WithTrailingBackslash(std::string path);

// When `separator` occurs in `text`, `output` becomes what precedes its first occurrence and
// `text` what follows it (true). Otherwise both stay unchanged (false), so a missing field
// leaves the caller's previous value in place.
bool Cut(std::string& text, std::string& output, std::string_view separator);

// Field n (from 0) of `text` split at `separator`; the last field runs to the end. False, with
// `output` unchanged, when there are fewer than n separators.
bool Field(std::string_view text, std::string_view separator, int n, std::string& output);

// Replaces every occurrence of `from`, scanning from the start and going on after the inserted
// text. A match that would start on the second byte of a double-byte character is skipped.
// Returns the number of replacements.
int ReplaceAll(std::string& text, std::string_view from, std::string_view to);

// Non-overlapping occurrences of `what`.
int Count(std::string_view text, std::string_view what);

// Removes every occurrence of `what`.
void Remove(std::string& text, std::string_view what);

// Removes spaces, tabs, carriage returns and line feeds at one end or both.
void TrimLeft(std::string& text);
void TrimRight(std::string& text);
void Trim(std::string& text);

// Keeps the text up to and including the last `separator`; no separator leaves it unchanged.
void KeepUpToLast(std::string& text, char separator);

// Drops the first n bytes (all of them when the text is shorter).
void DropFirst(std::string& text, size_t n);

// Inserts `piece` at byte `position`; a position past the end pads the text with spaces first.
void InsertAt(std::string& text, size_t position, std::string_view piece);

// The first or last n bytes (the whole text when it is shorter).
std::string Left(std::string_view text, size_t n);
std::string Right(std::string_view text, size_t n);

// The text with the letters A-Z lower-cased. The second byte of a double-byte character is never
// taken for a letter ("ア" is 0x83 0x41, and 0x83 0x61 is another character).
std::string LowerCased(std::string_view text);

// Whether the address names the "https" scheme (in any case).
bool IsHttpsUrl(std::string_view url);

// Drops the last character (both bytes of a double-byte one); nothing for an empty text.
void DropLastCharacter(std::string& text);

// Shortens `text` until its drawn width is below `available`: one character at a time from the
// end, "..." marking the cut. A text of which nothing fits ends as "...".
std::string ShortenToWidth(std::string text, int available,
                           const std::function<int(std::string_view)>& width);

// UTF-8 bytes of a UTF-16 text (from os::Cp932ToUtf16), for formats that are UTF-8 by definition.
// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace text
