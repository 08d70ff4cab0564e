/*
 * Receives the browser control's events through Invoke, unpacks their variant arguments and
 * cancels the navigations that JudgeNavigation does not let stay. BeforeNavigate and NewWindow
 * read the address and the cancel flag and pass both, with the verdict, to Apply, which sets the
 * flag and may hand the address to the link opener. SetControl and SetPageAddress have to be
 * called before the first navigation: without a page address the page's own load is refused, and
 * without a control a frame is judged as the page.
 */
#include "news/browser_events_win.h"

#include <exdisp.h>
#include <exdispid.h>
#include <shellapi.h>

namespace {

// The n-th parameter in the event's declared order (DISPPARAMS holds them last first), or none.
const VARIANT* Parameter(const DISPPARAMS& parameters, UINT n) {
    if (parameters.rgvarg == nullptr || n >= parameters.cArgs) {
        return nullptr;
    }
    // BeforeNavigate2 has seven parameters, so its first (n = 0) is rgvarg[6] and its Cancel (n =
    // 6) is rgvarg[0].
    return &parameters.rgvarg[parameters.cArgs - 1 - n];
}

// A BSTR parameter, given directly, by reference, or in a variant by reference (BeforeNavigate2's
// URL). Empty for anything else.
std::wstring TextOf(const VARIANT* value) {
    // Unwraps one level; the inner pointer may be null, so the null check comes after this step.
    if (value != nullptr && value->vt == (VT_BYREF | VT_VARIANT)) {
        value = value->pvarVal;
    }
    if (value == nullptr) {
        return {};
    }
    BSTR text = nullptr;
    if (value->vt == VT_BSTR) {
        text = value->bstrVal;
    } else if (value->vt == (VT_BYREF | VT_BSTR) && value->pbstrVal != nullptr) {
        text = *value->pbstrVal;
    }
    // A null BSTR stands for an empty string. The length comes from the BSTR itself, so a NUL
    // inside the text does not cut the address short before it is judged.
    return text == nullptr ? std::wstring() : std::wstring(text, SysStringLen(text));
}

// The pointer is borrowed from the event's arguments: no reference is added, so the caller must
// not release it.
IDispatch* DispatchOf(const VARIANT* value) {
    if (value == nullptr) {
        return nullptr;
    }
    if (value->vt == VT_DISPATCH) {
        return value->pdispVal;
    }
    if (value->vt == (VT_BYREF | VT_DISPATCH) && value->ppdispVal != nullptr) {
        return *value->ppdispVal;
    }
    return nullptr;
}

// Points into the event source's own variable; writing through it is what cancels the navigation.
// Null when the parameter is missing or of another type.
VARIANT_BOOL* CancelFlagOf(const VARIANT* value) {
    return value != nullptr && value->vt == (VT_BYREF | VT_BOOL) ? value->pboolVal : nullptr;
}

// wchar_t is a UTF-16 unit on Windows, so copying unit by unit keeps surrogate pairs whole.
std::u16string Utf16(const std::wstring& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

void OpenInDefaultBrowser(const std::wstring& address) {
    // A failure is not reported: there is nothing the user could do about it.
    ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

HRESULT STDMETHODCALLTYPE BrowserEvents::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    // The control asks for its event interface by name before it calls Invoke.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) ||
        iid == __uuidof(DWebBrowserEvents2)) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE BrowserEvents::AddRef() {
    return ++references_;
}

ULONG STDMETHODCALLTYPE BrowserEvents::Release() {
    // The count is kept in a local because the member is gone once the object has deleted itself.
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT STDMETHODCALLTYPE BrowserEvents::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserEvents::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr) {
        *info = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserEvents::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserEvents::Invoke(DISPID id, REFIID, LCID, WORD,
                                                DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                                                UINT*) {
    if (parameters == nullptr) {
        return S_OK;
    }
    switch (id) {
        case DISPID_BEFORENAVIGATE2:
            BeforeNavigate(*parameters);
            break;
        case DISPID_NEWWINDOW3:
            NewWindow(*parameters);
            break;
        case DISPID_NEWWINDOW2:
            RefuseNewWindow(*parameters);
            break;
        default:
            break;
    }
    // Events that are not handled here also answer success, as there is nothing to report to the
    // control.
    return S_OK;
}

void BrowserEvents::BeforeNavigate(const DISPPARAMS& parameters) {
    // An address that cannot be read comes back empty, which JudgeNavigation refuses, so the
    // navigation is cancelled rather than let through.
    const std::wstring address = TextOf(Parameter(parameters, 1));
    const NavigationSource source = IsFrame(DispatchOf(Parameter(parameters, 0)))
                                        ? NavigationSource::Frame
                                        : NavigationSource::Page;
    Apply(address, JudgeNavigation(Utf16(address), Utf16(pageAddress_), source),
          CancelFlagOf(Parameter(parameters, 6)));
}

void BrowserEvents::NewWindow(const DISPPARAMS& parameters) {
    const std::wstring address = TextOf(Parameter(parameters, 4));
    // JudgeNavigation never answers Stay for a new window, so the window is cancelled whenever the
    // flag is there, and a web address goes to the link opener instead.
    Apply(address,
          JudgeNavigation(Utf16(address), Utf16(pageAddress_), NavigationSource::NewWindow),
          CancelFlagOf(Parameter(parameters, 1)));
}

void BrowserEvents::RefuseNewWindow(const DISPPARAMS& parameters) {
    if (VARIANT_BOOL* cancel = CancelFlagOf(Parameter(parameters, 1))) {
        *cancel = VARIANT_TRUE;
    }
}

void BrowserEvents::Apply(const std::wstring& address, LinkVerdict verdict,
                          VARIANT_BOOL* cancel) const {
    // Without the flag the control cannot be held back; opening the address too would show it
    // twice.
    if (cancel == nullptr || verdict == LinkVerdict::Stay) {
        return;
    }
    *cancel = VARIANT_TRUE;
    // Calling an empty std::function would throw; without an opener the navigation is just
    // cancelled.
    if (verdict == LinkVerdict::OpenOutside && openLink_) {
        openLink_(address);
    }
}

bool BrowserEvents::IsFrame(IDispatch* navigator) const {
    if (navigator == nullptr || control_ == nullptr) {
        return false;
    }
    // COM objects are compared by their IUnknown.
    IUnknown* identity = nullptr;
    if (FAILED(navigator->QueryInterface(IID_PPV_ARGS(&identity)))) {
        return false;
    }
    // The control pointer is compared as it was given, so SetControl needs the pointer that
    // QueryInterface returns for IUnknown. Another interface of the same object could differ here
    // and make the page count as a frame, where web addresses load inside the control.
    const bool other = identity != control_;
    // Gives back the reference that QueryInterface added; the comparison needs the pointer's value
    // and nothing more.
    identity->Release();
    return other;
}
