/*
 * Hosts the system's web browser control through raw COM pointers and steers it. Host builds the
 * chain from site to control to browser interface to event connection, and a failure at any link
 * sends the half-built chain through Destroy. Navigate, Refresh and Move work on the pointers that
 * chain leaves behind and return early when they are null. Destroy takes the chain down and nulls
 * each pointer, so it may run at any stage and more than once.
 */
#include "news/web_browser_win.h"

#include <mshtml.h>

#include "common/wide_win.h"
#include "news/browser_site_win.h"

CWebBrowser2::CWebBrowser2(LinkOpener openLink) : openLink_(std::move(openLink)) {}

CWebBrowser2::~CWebBrowser2() {
    Destroy();
}

// Wine without its Gecko engine has the control but not the engine (mshtml is turned off in our
// Wine setup), and the control would stay empty.
bool CWebBrowser2::HtmlEngineAvailable() {
    // The document is made only as a probe and released at once.
    IUnknown* document = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(HTMLDocument), nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&document)))) {
        return false;
    }
    document->Release();
    return true;
}

// Destroy comes before the engine check, so a failed Create leaves no earlier control behind.
bool CWebBrowser2::Create(HWND parent, const RECT& rect) {
    Destroy();
    return HtmlEngineAvailable() && Host(parent, rect);
}

bool CWebBrowser2::Host(HWND parent, const RECT& rect) {
    Destroy();
    if (!IsWindow(parent)) {
        return false;
    }
    site_ = new BrowserSite(parent, rect);
    RECT place = rect;
    // The site is set before activation: the control reads the host's wishes when it makes its
    // document.
    const bool made =
        SUCCEEDED(CoCreateInstance(__uuidof(WebBrowser), nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(&object_))) &&
        SUCCEEDED(object_->SetClientSite(static_cast<IOleClientSite*>(site_))) &&
        SUCCEEDED(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr,
                                  static_cast<IOleClientSite*>(site_), 0, parent, &place)) &&
        SUCCEEDED(object_->QueryInterface(IID_PPV_ARGS(&browser_))) && ConnectEvents();
    // The chain of && stops at the first failure, so the members after that point are still null,
    // which Destroy allows for.
    if (!made) {
        Destroy();
        return false;
    }
    // Script errors in the server's HTML raise no message boxes, and a file dropped on the
    // control does not open in it.
    browser_->put_Silent(VARIANT_TRUE);
    browser_->put_RegisterAsDropTarget(VARIANT_FALSE);
    return true;
}

// Without the events a link would take the control away from the page: then no control at all.
bool CWebBrowser2::ConnectEvents() {
    events_ = new BrowserEvents(openLink_);
    // COM gives the same IUnknown pointer for an object whichever interface is asked, so this is
    // the pointer to identify the control by.
    IUnknown* identity = nullptr;
    if (FAILED(object_->QueryInterface(IID_PPV_ARGS(&identity)))) {
        return false;
    }
    events_->SetControl(identity);
    identity->Release();

    IConnectionPointContainer* points = nullptr;
    if (FAILED(browser_->QueryInterface(IID_PPV_ARGS(&points)))) {
        return false;
    }
    const HRESULT found = points->FindConnectionPoint(__uuidof(DWebBrowserEvents2), &connection_);
    points->Release();
    // cookie_ stays 0 unless Advise succeeds, and Destroy calls Unadvise only for a non-zero
    // cookie.
    return SUCCEEDED(found) &&
           SUCCEEDED(connection_->Advise(static_cast<IDispatch*>(events_), &cookie_));
}

void CWebBrowser2::Navigate(const std::string& fileUrl) {
    if (browser_ == nullptr) {
        return;
    }
    const std::wstring address = Widen(fileUrl);
    // Set before the navigation starts, so that the event object already knows the page when
    // events for it arrive.
    events_->SetPageAddress(address);
    BSTR url = SysAllocStringLen(address.data(), static_cast<UINT>(address.size()));
    if (url == nullptr) {
        return;
    }
    // An empty VARIANT leaves out the flags, target frame, post data and headers.
    VARIANT none;
    VariantInit(&none);
    browser_->Navigate(url, &none, &none, &none, &none);
    SysFreeString(url);
}

void CWebBrowser2::Refresh() {
    if (browser_ == nullptr) {
        return;
    }
    VARIANT level;
    VariantInit(&level);
    level.vt = VT_I4;
    level.lVal = REFRESH_COMPLETELY;
    browser_->Refresh2(&level);
}

void CWebBrowser2::Move(const RECT& rect) {
    if (object_ == nullptr || site_ == nullptr) {
        return;
    }
    site_->SetRect(rect);
    IOleInPlaceObject* inPlace = nullptr;
    if (FAILED(object_->QueryInterface(IID_PPV_ARGS(&inPlace)))) {
        return;
    }
    // Position and clip rectangle are the same, so the whole control shows. With kHiddenRect both
    // end at -20, outside the client area.
    inPlace->SetObjectRects(&rect, &rect);
    HWND control = nullptr;
    if (SUCCEEDED(inPlace->GetWindow(&control)) && control != nullptr) {
        RedrawWindow(control, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    inPlace->Release();
}

// Events are cut off first and the site goes last, because deactivating and closing the control
// can still call into its site.
void CWebBrowser2::Destroy() {
    if (connection_ != nullptr) {
        if (cookie_ != 0) {
            connection_->Unadvise(cookie_);
        }
        connection_->Release();
        connection_ = nullptr;
        cookie_ = 0;
    }
    if (events_ != nullptr) {
        events_->SetControl(nullptr);
        events_->Release();
        events_ = nullptr;
    }
    if (browser_ != nullptr) {
        browser_->Release();
        browser_ = nullptr;
    }
    if (object_ != nullptr) {
        IOleInPlaceObject* inPlace = nullptr;
        if (SUCCEEDED(object_->QueryInterface(IID_PPV_ARGS(&inPlace)))) {
            inPlace->InPlaceDeactivate();
            inPlace->Release();
        }
        object_->Close(OLECLOSE_NOSAVE);
        // Makes the control let go of the site before both are released.
        object_->SetClientSite(nullptr);
        object_->Release();
        object_ = nullptr;
    }
    if (site_ != nullptr) {
        site_->Release();
        site_ = nullptr;
    }
}
