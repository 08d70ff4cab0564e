#include "news/web_browser_win.h"

#include <mshtmhst.h>
#include <mshtml.h>

#include "common/wide_win.h"

// The control's container, all in one COM object: the client site and the in-place site it is
// activated in, the frame it asks for during activation (the parent window, without menus or
// tool space), and the document host handler that removes the page's 3-D border and the
// control's own context menu. Anything optional answers E_NOTIMPL.
class BrowserSite final : public IOleClientSite,
                          public IOleInPlaceSite,
                          public IOleInPlaceFrame,
                          public IDocHostUIHandler {
  public:
    BrowserSite(HWND parent, const RECT& rect) : parent_(parent), rect_(rect) {}
    BrowserSite(const BrowserSite&) = delete;
    BrowserSite& operator=(const BrowserSite&) = delete;

    // Where the control is, for the next GetWindowContext.
    void SetRect(const RECT& rect) { rect_ = rect; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IOleClientSite)) {
            *object = static_cast<IOleClientSite*>(this);
        } else if (iid == __uuidof(IOleWindow) || iid == __uuidof(IOleInPlaceSite)) {
            *object = static_cast<IOleInPlaceSite*>(this);
        } else if (iid == __uuidof(IOleInPlaceUIWindow) || iid == __uuidof(IOleInPlaceFrame)) {
            *object = static_cast<IOleInPlaceFrame*>(this);
        } else if (iid == __uuidof(IDocHostUIHandler)) {
            *object = static_cast<IDocHostUIHandler*>(this);
        } else {
            // Not IDispatch in particular: the control would read ambient properties from it.
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        if (moniker != nullptr) {
            *moniker = nullptr;
        }
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        if (container != nullptr) {
            *container = nullptr;
        }
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow, for the in-place site and the frame alike
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (window == nullptr) {
            return E_POINTER;
        }
        *window = parent_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                               LPRECT position, LPRECT clip,
                                               LPOLEINPLACEFRAMEINFO frameInfo) override {
        if (frame == nullptr || doc == nullptr || position == nullptr || clip == nullptr ||
            frameInfo == nullptr) {
            return E_POINTER;
        }
        *frame = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        *doc = nullptr;  // the frame is the document window too
        *position = rect_;
        *clip = rect_;
        frameInfo->fMDIApp = FALSE;
        frameInfo->hwndFrame = parent_;
        frameInfo->haccel = nullptr;
        frameInfo->cAccelEntries = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
    // The window places the control; its wishes for another size are ignored.
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow: no tool space to negotiate.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override {
        return INPLACE_E_NOTOOLSPACE;
    }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override {
        return INPLACE_E_NOTOOLSPACE;
    }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override {
        return S_OK;
    }

    // IOleInPlaceFrame: no menus, no status bar.
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    // Also IDocHostUIHandler's.
    HRESULT STDMETHODCALLTYPE EnableModeless(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDocHostUIHandler
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override {
        return S_OK;  // shown by us, that is: none
    }
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* info) override {
        if (info == nullptr) {
            return E_POINTER;
        }
        // The page sits flush in the gadget's face. Text stays selectable for copying.
        info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_NO3DOUTERBORDER |
                        DOCHOSTUIFLAG_DISABLE_HELP_MENU | DOCHOSTUIFLAG_THEME;
        info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
        info->pchHostCss = nullptr;
        info->pchHostNS = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*,
                                     IOleInPlaceFrame*, IOleInPlaceUIWindow*) override {
        return S_OK;  // no tool bars of the control's
    }
    HRESULT STDMETHODCALLTYPE HideUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UpdateUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, WINBOOL) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, const GUID*, DWORD) override {
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* key, DWORD) override {
        if (key != nullptr) {
            *key = nullptr;
        }
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget*, IDropTarget** replacement) override {
        if (replacement != nullptr) {
            *replacement = nullptr;
        }
        return E_NOTIMPL;
    }
    // No window.external for the server's scripts.
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) override {
        if (external != nullptr) {
            *external = nullptr;
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) override {
        if (translated != nullptr) {
            *translated = nullptr;
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject*, IDataObject** replacement) override {
        if (replacement != nullptr) {
            *replacement = nullptr;
        }
        return S_FALSE;
    }

  private:
    ~BrowserSite() = default;

    ULONG references_ = 1;
    HWND parent_;
    RECT rect_;
};

CWebBrowser2::CWebBrowser2(LinkOpener openLink) : openLink_(std::move(openLink)) {}

CWebBrowser2::~CWebBrowser2() {
    Destroy();
}

// Wine without its Gecko engine has the control but not the engine (mshtml is turned off in our
// Wine setup), and the control would stay empty.
bool CWebBrowser2::HtmlEngineAvailable() {
    IUnknown* document = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(HTMLDocument), nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&document)))) {
        return false;
    }
    document->Release();
    return true;
}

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
    return SUCCEEDED(found) &&
           SUCCEEDED(connection_->Advise(static_cast<IDispatch*>(events_), &cookie_));
}

void CWebBrowser2::Navigate(const std::string& fileUrl) {
    if (browser_ == nullptr) {
        return;
    }
    const std::wstring address = Widen(fileUrl);
    events_->SetPageAddress(address);
    BSTR url = SysAllocStringLen(address.data(), static_cast<UINT>(address.size()));
    if (url == nullptr) {
        return;
    }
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
    inPlace->SetObjectRects(&rect, &rect);
    HWND control = nullptr;
    if (SUCCEEDED(inPlace->GetWindow(&control)) && control != nullptr) {
        RedrawWindow(control, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    inPlace->Release();
}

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
        object_->SetClientSite(nullptr);
        object_->Release();
        object_ = nullptr;
    }
    if (site_ != nullptr) {
        site_->Release();
        site_ = nullptr;
    }
}
