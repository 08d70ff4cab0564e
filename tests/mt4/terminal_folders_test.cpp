/*
 * Checks how a text entry of the form "installation|data folder" is resolved, how it is built from
 * origin text, and how folders on disk are recognised as terminal folders. The entry tests work on
 * strings alone, while the TerminalFolderTree fixture makes real folders below a temporary one.
 * One test hands the result of OriginEntry back to ResolveDataFolder, so both must agree on which
 * '|' divides the entry. Narrow strings hold code page 932 bytes, where the second byte of a
 * character can equal '|' or '\'.
 */
#include "mt4/terminal_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/os.h"
#include "support/temp_folder.h"

namespace {

// The second '|' field is the data folder and a third is ignored; without a '|' the whole entry
// is. The backslash is added only where it is missing, so "C:\MT4\" stays as it is. A refused
// entry gives empty text even with addBackslash, and "C:\MT4|" does not fall back to its first
// field.
TEST(TerminalFolders, AnEntryResolvesToItsDataFolder) {
    const struct {
        std::string entry;
        bool addBackslash;
        std::string dataFolder;
    } cases[] = {
        {"C:\\Program Files\\MT4|C:\\Users\\me\\Terminal\\ABC", false,
         "C:\\Users\\me\\Terminal\\ABC"},
        {"C:\\Program Files\\MT4|C:\\Users\\me\\Terminal\\ABC", true,
         "C:\\Users\\me\\Terminal\\ABC\\"},
        {"C:\\MT4\\", true, "C:\\MT4\\"},
        {"C:\\MT4", false, "C:\\MT4"},
        {"C:\\MT4", true, "C:\\MT4\\"},
        {"C:\\a|D:\\data|C:\\rest", false, "D:\\data"},
        {"", true, ""},
        // Nothing is placed through a folder that is not a plain absolute path.
        {"MT4\\experts", true, ""},
        {"C:\\MT4\\..\\Windows", true, ""},
        {"C:\\x|..\\..\\Windows", true, ""},
        {"C:\\MT4\\NUL", true, ""},
        {"C:\\MT4|", true, ""},
        // Double-byte characters whose second byte is 0x7C ("ポ") or 0x5C ("表").
        {"C:\\\x83\x7C|D:\\\x95\x5C", true, "D:\\\x95\x5C\\"},
        {"D:\\\x95\x5C\\", true, "D:\\\x95\x5C\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mt4::ResolveDataFolder(c.entry, c.addBackslash), c.dataFolder)
            << c.entry << " " << c.addBackslash;
    }
}

class TerminalFolderTree : public ::testing::Test {
  protected:
    // Makes missing parents too, so "newer/MQL4" gives both folders in one call.
    void Make(const std::string& relative) {
        std::filesystem::create_directories(std::filesystem::path(temp.Path()) / relative);
    }
    // The name is appended directly, so this relies on the temporary path ending in a separator.
    std::string Folder(const std::string& name) { return temp.Path() + name; }

    TempFolder temp;
};

TEST_F(TerminalFolderTree, TheRootIsInsideMql4OnlyWhenTheDataFolderHoldsIt) {
    Make("newer/MQL4");
    Make("older/experts");
    Make("file-named");
    WriteBytes(Folder("file-named/MQL4"), "any kind of entry counts");
    EXPECT_EQ(mt4::TerminalRoot(Folder("newer")), Folder("newer") + "\\MQL4\\");
    EXPECT_EQ(mt4::TerminalRoot(Folder("newer") + "\\"), Folder("newer") + "\\MQL4\\");
    EXPECT_EQ(mt4::TerminalRoot(Folder("file-named")), Folder("file-named") + "\\MQL4\\");
    EXPECT_EQ(mt4::TerminalRoot(Folder("older")), Folder("older") + "\\");
    // Empty stays empty: a lone "\" would mean the root of the current drive.
    EXPECT_EQ(mt4::TerminalRoot(""), "");
}

TEST_F(TerminalFolderTree, FourOfTheFiveInstallationFoldersMakeATerminalFolder) {
    const struct {
        std::string name;
        std::vector<std::string> folders;
        bool terminal;
    } cases[] = {
        {"no-languages", {"history", "tester", "experts", "MQL4"}, true},
        {"no-mql4", {"history", "languages", "tester", "experts"}, true},
        {"all", {"history", "languages", "tester", "experts", "MQL4"}, true},
        {"three", {"history", "tester", "experts"}, false},
        {"none", {}, false},
    };
    for (const auto& c : cases) {
        Make(c.name);
        // Present in every case, so that the number of folders alone decides the answer.
        WriteBytes(Folder(c.name + "/terminal.exe"), "MZ");
        for (const std::string& folder : c.folders) {
            Make(c.name + "/" + folder);
        }
        EXPECT_EQ(mt4::IsTerminalFolder(Folder(c.name) + "\\"), c.terminal) << c.name;
    }
}

// Writes the low byte of each unit first, so U+30C6 becomes C6 30; empty text gives the mark
// alone.
std::string Utf16WithMark(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

TEST(TerminalFolders, OriginTextBecomesTheInstallationPartOfTheEntry) {
    const std::string data = "C:\\Users\\me\\AppData\\Roaming\\MetaQuotes\\Terminal\\ABC";
    EXPECT_EQ(mt4::OriginEntry(Utf16WithMark(u"C:\\Program Files\\MetaTrader 4"), data),
              "C:\\Program Files\\MetaTrader 4|" + data);
    // Japanese folder names come through in code page 932.
    EXPECT_EQ(mt4::OriginEntry(Utf16WithMark(u"C:\\\u30c6\u30b9\u30c8"), data),
              "C:\\\x83\x65\x83\x58\x83\x67|" + data);
    // The '|' stays even without an installation, which keeps the data folder in the second field.
    EXPECT_EQ(mt4::OriginEntry("", data), "|" + data);
    EXPECT_EQ(mt4::OriginEntry(Utf16WithMark(u""), data), "|" + data);
}

// No folder name holds them; in the entry, a '|' would make the text after it the data folder,
// and a NUL would cut the entry short where it is shown.
TEST(TerminalFolders, ABarOrAControlCharacterInOriginTextLeavesTheEntryToItsDataFolder) {
    using namespace std::string_literals;
    const std::string data = "C:\\Users\\me\\AppData\\Roaming\\MetaQuotes\\Terminal\\ABC";
    // The s suffix keeps the whole literal; without it the text would end at the \0.
    const std::string entry =
        mt4::OriginEntry(Utf16WithMark(u"C:\\MT4|D:\\Other\\\u30dd\0\a\n\r"s), data);
    EXPECT_EQ(entry, "C:\\MT4?D:\\Other\\\x83\x7C|" + data);  // "ポ" ends in 0x7C
    EXPECT_EQ(mt4::ResolveDataFolder(entry, false), data);
    // At the ends of the text the bar and the control characters vanish; between other characters,
    // as above, the bar becomes '?'.
    EXPECT_EQ(mt4::OriginEntry(Utf16WithMark(u"|C:\\MT4\t"), data), "C:\\MT4|" + data);
}

}  // namespace
