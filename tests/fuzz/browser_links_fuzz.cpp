// Where the browser control may go, judged on addresses that the page's HTML (from the data
// server) can make it report. Input: one byte for who navigates, then UTF-16 little-endian units
// of the address, a U+0000, and the page's own address. Only a plain web address ever goes to
// the shell, and the control always stays on its own page.
#include <string>

#include "fuzz_support.h"
#include "news/browser_links.h"

namespace {

char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool StartsWithLower(std::u16string_view text, std::u16string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) {
        return false;
    }
    for (size_t i = 0; i < lowerPrefix.size(); ++i) {
        if (Lower(text[i]) != lowerPrefix[i]) {
            return false;
        }
    }
    return true;
}

// What the shell may be handed: "http(s)://" and a host, nothing it could take for more than
// one web address.
bool IsPlainWebAddress(std::u16string_view address) {
    const size_t scheme = StartsWithLower(address, u"http://")    ? 7
                          : StartsWithLower(address, u"https://") ? 8
                                                                  : 0;
    if (scheme == 0 || address.size() == scheme ||
        std::u16string_view(u"/\\?#").find(address[scheme]) != std::u16string_view::npos) {
        return false;
    }
    for (const char16_t c : address) {
        if (c <= u' ' || (c >= 0x7F && c <= 0x9F) || c == u'"' || c == u'\'') {
            return false;
        }
    }
    return true;
}

// A "file:" address with a path after its slashes, as the control is sent to its page.
bool IsFileAddressWithPath(std::u16string_view address) {
    return StartsWithLower(address, u"file:") &&
           address.find_first_not_of(u"/\\", 5) != std::u16string_view::npos;
}

std::u16string Units(std::string_view bytes) {
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto source = static_cast<NavigationSource>(data[0] % 3);
    const std::u16string units = Units(fuzz::Text(data + 1, size - 1));
    const size_t split = units.find(u'\0');
    const std::u16string_view address = std::u16string_view(units).substr(0, split);
    const std::u16string_view page = split == std::u16string::npos
                                         ? std::u16string_view()
                                         : std::u16string_view(units).substr(split + 1);

    FUZZ_CHECK(IsWebAddress(address) == IsPlainWebAddress(address));
    const LinkVerdict verdict = JudgeNavigation(address, page, source);
    if (verdict == LinkVerdict::OpenOutside) {
        FUZZ_CHECK(IsPlainWebAddress(address) && source != NavigationSource::Frame);
    }
    if (IsFileAddressWithPath(page)) {
        FUZZ_CHECK(JudgeNavigation(page, page, NavigationSource::Page) == LinkVerdict::Stay);
        const std::u16string fragment = std::u16string(page) + u"#top";
        FUZZ_CHECK(JudgeNavigation(fragment, page, NavigationSource::Page) == LinkVerdict::Stay);
    }
    return 0;
}
