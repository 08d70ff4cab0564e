// Where the gadget's browser control may go. The page it shows holds HTML from the data server,
// so a link in it must neither take the control away from the page nor hand the shell anything
// but a plain web address. Addresses are UTF-16, as the control reports them: narrowing them to
// code page 932 could change the address that is judged.
#pragma once

#include <string_view>

enum class LinkVerdict {
    Stay,         // let the control go there
    OpenOutside,  // cancel, and open the address in the default web browser
    Refuse,       // cancel, and nothing else
};

// Who is about to navigate: the control itself (a link in the page), a frame inside the page
// (the embedded video player), or a link that asks for a new window.
enum class NavigationSource { Page, Frame, NewWindow };

// The control stays on its own page (`pageAddress`, the "file:///" address it was sent to, also
// with a "#fragment", with '\' or '%'-escapes, in another letter case or as a plain "C:\..."
// path, as Wine's control reports it) and on "about:blank"; frames also load web addresses. Web
// addresses clicked in the page or asking for a new window open outside. Everything else (other
// files, "javascript:", "mailto:", ...) is refused.
LinkVerdict JudgeNavigation(std::u16string_view address, std::u16string_view pageAddress,
                            NavigationSource source);

// True for an "http://" or "https://" address (scheme in any letter case) naming a host, without
// spaces, quotes or control characters: the shell gets one plain web address, never a command
// line, a file or another scheme's handler.
bool IsWebAddress(std::u16string_view address);
