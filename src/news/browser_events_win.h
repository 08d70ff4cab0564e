// The browser control's navigation events (DWebBrowserEvents2, through a connection point):
// keeps the control on the gadget's page and sends web links to the default browser, as
// JudgeNavigation decides.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <functional>
#include <string>
#include <utility>

#include "news/browser_links.h"

// Opens a web address outside the control.
using LinkOpener = std::function<void(const std::wstring& address)>;

// ShellExecuteW "open": the default web browser, shown normally.
void OpenInDefaultBrowser(const std::wstring& address);

// A COM object: made with a count of one, freed by its last Release. Main thread only.
class BrowserEvents final : public IDispatch {
  public:
    explicit BrowserEvents(LinkOpener openLink) : openLink_(std::move(openLink)) {}
    BrowserEvents(const BrowserEvents&) = delete;
    BrowserEvents& operator=(const BrowserEvents&) = delete;

    // The control whose own navigations are the page's; frames inside the page are other
    // objects. Only compared with, not held: the control holds this sink until it is cut off.
    void SetControl(IUnknown* control) { control_ = control; }
    // The address the control was sent to (UTF-16).
    void SetPageAddress(std::wstring address) { pageAddress_ = std::move(address); }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: only Invoke is used by a connection point.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override;

  private:
    ~BrowserEvents() = default;

    // BeforeNavigate2(pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel).
    void BeforeNavigate(const DISPPARAMS& parameters);
    // NewWindow3(ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl).
    void NewWindow(const DISPPARAMS& parameters);
    // NewWindow2(ppDisp, Cancel), from systems without NewWindow3: no address to open.
    static void RefuseNewWindow(const DISPPARAMS& parameters);
    // Cancels when not staying; opens outside when so judged.
    void Apply(const std::wstring& address, LinkVerdict verdict, VARIANT_BOOL* cancel) const;
    // True only when the navigator and the control are known and differ: the page's own rules
    // are the stricter.
    bool IsFrame(IDispatch* navigator) const;

    ULONG references_ = 1;
    LinkOpener openLink_;
    IUnknown* control_ = nullptr;
    std::wstring pageAddress_;
};
