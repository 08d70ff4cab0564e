/*
 * Checks the decision about where an address may go: stay in the browser control, open outside or
 * be refused. JudgeNavigation takes the address, the program's own page and the source of the
 * request, because the same address gets different verdicts from the page, a frame or a new
 * window. The first table covers kinds of address, the second the many spellings of the page's own
 * address. IsWebAddress is held to the same verdicts.
 */
#include "news/browser_links.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/os.h"

// Verdicts by name in failure messages (found through the enum's own, the global, namespace).
static void PrintTo(LinkVerdict verdict, std::ostream* out) {
    *out << (verdict == LinkVerdict::Stay          ? "Stay"
             : verdict == LinkVerdict::OpenOutside ? "OpenOutside"
                                                   : "Refuse");
}

namespace {

// Contains a raw space, which would get a web address refused. The page therefore has to be
// recognised by comparison with this address, not by the rules for web addresses.
constexpr std::u16string_view kPage = u"file:///C:/Program Files/Ticklark/system/ialweb.dat";

// Trace messages take narrow text. A character that code page 932 lacks can only blur the message,
// since the verdict is made on the UTF-16 address.
std::string Shown(std::u16string_view address) {
    return os::Utf16ToCp932(address);
}

constexpr LinkVerdict kStay = LinkVerdict::Stay;
constexpr LinkVerdict kOut = LinkVerdict::OpenOutside;
constexpr LinkVerdict kRefuse = LinkVerdict::Refuse;

// A web address opens outside when the page itself or a new window asks for it, but stays when a
// frame does, so embedded content keeps loading in place. The program's page may stay only at the
// top level: in a frame it is refused.
TEST(JudgeNavigation, OpensOnlyPlainWebAddressesOutsideAndKeepsFramesOnTheWeb) {
    // An escaped space (%20) passes where a raw one is refused. U+0085 is a control character
    // above the ASCII range, so a test for codes below 0x20 alone would let it through.
    const struct {
        std::u16string_view address;
        LinkVerdict fromPage;
        LinkVerdict fromFrame;
        LinkVerdict newWindow;
    } cases[] = {
        {u"http://example.com/news", kOut, kStay, kOut},
        {u"https://www.youtube.com/embed/abc123", kOut, kStay, kOut},
        {u"https://example.com/a?b=c&d=e#f", kOut, kStay, kOut},
        {u"HTTP://EXAMPLE.COM/", kOut, kStay, kOut},
        {u"HtTpS://example.com", kOut, kStay, kOut},
        {u"http://example.com/為替/ドル円", kOut, kStay, kOut},
        {u"http://example.com/a%20b", kOut, kStay, kOut},
        // Spaces, quotes and control characters could make the address a command line.
        {u"http://example.com/a b", kRefuse, kRefuse, kRefuse},
        {u"http://example.com/\" --new-window \"file:///C:/x", kRefuse, kRefuse, kRefuse},
        {u"http://example.com/'a'", kRefuse, kRefuse, kRefuse},
        {u"http://example.com/\ta", kRefuse, kRefuse, kRefuse},
        {u"http://example.com/\x0085", kRefuse, kRefuse, kRefuse},
        {u" http://example.com/", kRefuse, kRefuse, kRefuse},
        // No host: the shell could take the rest for a file.
        {u"http://", kRefuse, kRefuse, kRefuse},
        {u"https:///C:/Windows/notepad.exe", kRefuse, kRefuse, kRefuse},
        {u"http://\\\\server\\share\\tool.exe", kRefuse, kRefuse, kRefuse},
        {u"http:example.com", kRefuse, kRefuse, kRefuse},
        {u"https//example.com", kRefuse, kRefuse, kRefuse},
        {u"httpx://example.com", kRefuse, kRefuse, kRefuse},
        // Other schemes and files.
        {u"ftp://example.com/file", kRefuse, kRefuse, kRefuse},
        {u"javascript:alert(1)", kRefuse, kRefuse, kRefuse},
        {u"JavaScript:void(0)", kRefuse, kRefuse, kRefuse},
        {u"mailto:desk@example.com", kRefuse, kRefuse, kRefuse},
        {u"res://ieframe.dll/navcancl.htm", kRefuse, kRefuse, kRefuse},
        {u"file:///C:/Windows/System32/calc.exe", kRefuse, kRefuse, kRefuse},
        {u"file:///C:/Program Files/Ticklark/system/other.html", kRefuse, kRefuse, kRefuse},
        {u"C:\\Windows\\notepad.exe", kRefuse, kRefuse, kRefuse},
        {u"\\\\server\\share\\page.html", kRefuse, kRefuse, kRefuse},
        {u"about:home", kRefuse, kRefuse, kRefuse},
        {u"", kRefuse, kRefuse, kRefuse},
        // The page's own places; a new window never opens, not even on them.
        {u"about:blank", kStay, kStay, kRefuse},
        {u"ABOUT:BLANK", kStay, kStay, kRefuse},
        {kPage, kStay, kRefuse, kRefuse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.address));
        EXPECT_EQ(JudgeNavigation(c.address, kPage, NavigationSource::Page), c.fromPage);
        EXPECT_EQ(JudgeNavigation(c.address, kPage, NavigationSource::Frame), c.fromFrame);
        EXPECT_EQ(JudgeNavigation(c.address, kPage, NavigationSource::NewWindow), c.newWindow);
        // The new-window column is the one to compare with: there OpenOutside is given to web
        // addresses alone, while a frame's Stay also covers "about:blank".
        EXPECT_EQ(IsWebAddress(c.address), c.newWindow == kOut);
    }
}

// Letter case, slash direction, percent escapes, a missing "file:" scheme and a trailing fragment
// make no difference. Dot segments are not resolved, so a path through ".." is refused even though
// it leads to the same file.
TEST(JudgeNavigation, KnowsThePageHoweverTheControlSpellsIt) {
    // "株表" is E6 A0 AA E8 A1 A8 in UTF-8 and 8A 94 95 5C in code page 932. Its last byte there is
    // a backslash, so turning backslashes into slashes before the bytes have become characters
    // would break the second one. With 95 in place of 94 the name is a different one and must not
    // match. The last row guards the empty page: two empty strings are equal, but that must not
    // count as being on the page.
    const struct {
        std::u16string_view page;
        std::u16string_view address;
        bool stays;
    } cases[] = {
        {kPage, u"file:///C:/Program%20Files/Ticklark/system/ialweb.dat", true},
        {kPage, u"file://C:\\Program Files\\Ticklark\\system\\ialweb.dat", true},
        {kPage, u"FILE:///c:/program files/ticklark/SYSTEM/IALWEB.DAT", true},
        {kPage, u"C:\\Program Files\\Ticklark\\system\\ialweb.dat", true},
        {kPage, u"file:///C:/Program Files/Ticklark/system/ialweb.dat#top", true},
        {kPage, u"file:///C:/Program Files/Ticklark/system/ialweb.dat.html", false},
        {kPage, u"file:///C:/Program Files/Ticklark/system/ialweb.da", false},
        {kPage, u"file:///C:/Program Files/Ticklark/system/ialweb.dat/x", false},
        {kPage, u"file:///D:/Program Files/Ticklark/system/ialweb.dat", false},
        {kPage, u"file:///C:/Program Files/Ticklark/system/../system/ialweb.dat", false},
        {kPage, u"file:///", false},
        // A Japanese folder, written out or escaped as UTF-8 or as code page 932 ("表" ends in
        // the byte of '\').
        {u"file:///C:/株表/system/ialweb.dat", u"file:///C:/株表/system/ialweb.dat", true},
        {u"file:///C:/株表/system/ialweb.dat", u"file:///C:/%E6%A0%AA%E8%A1%A8/system/ialweb.dat",
         true},
        {u"file:///C:/株表/system/ialweb.dat", u"file:///C:/%8A%94%95%5C/system/ialweb.dat", true},
        {u"file:///C:/株表/system/ialweb.dat", u"file:///C:/%8A%95%95%5C/system/ialweb.dat", false},
        {u"file:///C:/株表/system/ialweb.dat", u"file:///C:/株/system/ialweb.dat", false},
        // Without a page to stay on, only "about:blank" is allowed.
        {u"", u"file:///C:/Program Files/Ticklark/system/ialweb.dat", false},
        {u"", u"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.page) + " / " + Shown(c.address));
        // None of these addresses is a web address, so one that is not the page can only be
        // refused, and two verdicts are enough.
        EXPECT_EQ(JudgeNavigation(c.address, c.page, NavigationSource::Page),
                  c.stays ? kStay : kRefuse);
    }
}

}  // namespace
