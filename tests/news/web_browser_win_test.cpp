// The browser control host and its navigation events, under Wine. There the control exists but
// its HTML engine is turned off (no Gecko), so Create fails as it must for the gadget; the bare
// control (Host) still shows that it is activated, placed and torn down in its parent, and that
// its navigations reach the events. The events are also handed the parameters the control sends.
#include <windows.h>

#include <exdisp.h>
#include <exdispid.h>
#include <mshtml.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "news/browser_events_win.h"
#include "news/browser_site_win.h"
#include "news/web_browser_win.h"

// Found by the assertions through RECT's own (the global) namespace.
static bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// gtest prints a RECT in a failed assertion through this operator; without it the message would
// show raw bytes.
static std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace {

// The same address in two widths: Navigate takes the narrow form, the events and their parameters
// the wide one.
const std::string kPage = "file:///C:/Ticklark/system/ialweb.dat";
const std::wstring kWidePage = L"file:///C:/Ticklark/system/ialweb.dat";
constexpr RECT kPlace = {10, 20, 230, 160};

// Records the addresses that would go to the default browser.
struct OpenedLinks {
    std::vector<std::wstring> addresses;
    // The function holds a pointer to this object, so the object must stay where it is and outlive
    // the browser or events that use it.
    LinkOpener Opener() {
        return [this](const std::wstring& address) { addresses.push_back(address); };
    }
};

// The control alone, without the HTML engine check.
class BareBrowser : public CWebBrowser2 {
  public:
    using CWebBrowser2::CWebBrowser2;
    using CWebBrowser2::Host;
};

// Gives the control at least 200 ms to deliver its events: 20 rounds, each emptying this thread's
// message queue and then waiting 10 ms for what comes later.
void PumpMessages() {
    MSG message;
    for (int round = 0; round < 20; ++round) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

class WebBrowserHost : public ::testing::Test {
  protected:
    void SetUp() override {
        parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 300, 300,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
    }
    // The browsers are locals of the test bodies, so they are gone before their parent is
    // destroyed.
    void TearDown() override { DestroyWindow(parent); }

    // The first child in Z order, or null when the parent has none, which the tests take as the
    // sign that no control is left.
    HWND Control() const { return GetWindow(parent, GW_CHILD); }

    // The control's window in the parent's client coordinates.
    RECT ControlPlace() const {
        // GetWindowRect answers in screen coordinates. MapWindowPoints takes the RECT as two
        // points, and its null source window stands for the screen.
        RECT place{};
        GetWindowRect(Control(), &place);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
        return place;
    }

    HWND parent = nullptr;
    OpenedLinks opened;
};

TEST_F(WebBrowserHost, WithoutAnHtmlEngineCreateFailsAndEveryCallIsHarmless) {
    // With an engine present Create may succeed, and the expectations below would not hold.
    if (CWebBrowser2::HtmlEngineAvailable()) {
        GTEST_SKIP() << "this system can show pages";
    }
    CWebBrowser2 browser(opened.Opener());
    EXPECT_FALSE(browser.Create(parent, kPlace));
    EXPECT_FALSE(browser.IsAvailable());
    EXPECT_EQ(Control(), nullptr);

    browser.Navigate(kPage);
    browser.Refresh();
    browser.Move({0, 0, 100, 100});
    browser.Hide();
    browser.Destroy();
    browser.Destroy();
    EXPECT_FALSE(browser.IsAvailable());
    EXPECT_EQ(Control(), nullptr);

    // A second attempt fails the same way.
    EXPECT_FALSE(browser.Create(parent, kPlace));
    EXPECT_FALSE(browser.IsAvailable());

    // A failed Create leaves no control from before behind.
    BareBrowser hosted(opened.Opener());
    // Host makes the control without asking for the engine, which gives the failing Create below
    // something to remove.
    ASSERT_TRUE(hosted.Host(parent, kPlace));
    ASSERT_NE(Control(), nullptr);
    EXPECT_FALSE(hosted.Create(parent, kPlace));
    EXPECT_FALSE(hosted.IsAvailable());
    EXPECT_EQ(Control(), nullptr);

    PumpMessages();
    EXPECT_TRUE(opened.addresses.empty());
}

TEST_F(WebBrowserHost, TheControlLivesInItsParentWhereItIsPutUntilDestroyed) {
    BareBrowser browser(opened.Opener());
    ASSERT_TRUE(browser.Host(parent, kPlace));
    EXPECT_TRUE(browser.IsAvailable());
    const HWND control = Control();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ControlPlace(), kPlace);

    const RECT detail = {10, 96, 230, 236};
    browser.Move(detail);
    EXPECT_EQ(ControlPlace(), detail);
    // Hide keeps the window and moves it to kHiddenRect, so the next Move is enough to bring it
    // back.
    browser.Hide();
    EXPECT_EQ(ControlPlace(), CWebBrowser2::kHiddenRect);
    browser.Move(kPlace);
    EXPECT_EQ(ControlPlace(), kPlace);

    browser.Destroy();
    EXPECT_FALSE(browser.IsAvailable());
    EXPECT_FALSE(IsWindow(control));
    browser.Destroy();
    browser.Move(detail);
    browser.Refresh();
    EXPECT_EQ(Control(), nullptr);
}

TEST_F(WebBrowserHost, ASecondCreateReplacesTheControlAndTheDestructorRemovesIt) {
    HWND first = nullptr;
    {
        // The inner block ends the browser's life before the last check, so its destructor is what
        // removes the second control.
        BareBrowser browser(opened.Opener());
        ASSERT_TRUE(browser.Host(parent, kPlace));
        first = Control();
        ASSERT_TRUE(browser.Host(parent, {0, 0, 50, 50}));
        EXPECT_FALSE(IsWindow(first));
        EXPECT_EQ(ControlPlace(), (RECT{0, 0, 50, 50}));
        EXPECT_EQ(GetWindow(Control(), GW_HWNDNEXT), nullptr);  // only one control
    }
    EXPECT_EQ(Control(), nullptr);
}

TEST_F(WebBrowserHost, NoParentNoControl) {
    BareBrowser browser(opened.Opener());
    EXPECT_FALSE(browser.Host(nullptr, kPlace));
    EXPECT_FALSE(browser.IsAvailable());
    browser.Navigate(kPage);
    browser.Destroy();
}

TEST_F(WebBrowserHost, NavigationsAwayFromThePageReachTheEvents) {
    BareBrowser browser(opened.Opener());
    ASSERT_TRUE(browser.Host(parent, kPlace));
    // The page (which Wine's control reports as a DOS path) opens nothing outside.
    browser.Navigate(kPage);
    PumpMessages();
    EXPECT_TRUE(opened.addresses.empty());
    // Both addresses lead away from the page, but only the web one is handed to the opener; the
    // mailto one is dropped.
    browser.Navigate("http://example.com/news?id=1");
    browser.Navigate("mailto:desk@example.com");
    PumpMessages();
    ASSERT_EQ(opened.addresses.size(), 1u);
    EXPECT_EQ(opened.addresses[0], L"http://example.com/news?id=1");
}

// A stand-in for the control or a frame inside it: only its identity counts.
class Navigator final : public IDispatch {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch)) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Deletes nothing at 0: the navigators are members of the fixture, and the count is kept only
    // to be checked.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }
    // Starts at 1 for the fixture itself, so TearDown must find 1 again once BrowserEvents has
    // given back what it took.
    ULONG references = 1;
};

// The sender an event names: the control itself, a frame inside the page, or a null pointer.
enum class From { Control, Frame, Nobody };

class BrowserEventsTest : public ::testing::Test {
  protected:
    // The new object starts with one reference, which TearDown releases. Control and page address
    // are set before the first event because the expected answers depend on both.
    void SetUp() override {
        events = new BrowserEvents(opened.Opener());
        events->SetControl(&control);
        events->SetPageAddress(kWidePage);
    }
    void TearDown() override {
        // Released before the counts are read: a reference still held would show as more than 1,
        // one released too often as less.
        events->Release();
        EXPECT_EQ(control.references, 1u);
        EXPECT_EQ(frame.references, 1u);
    }

    IDispatch* Sender(From from) {
        return from == From::Control ? &control : from == From::Frame ? &frame : nullptr;
    }

    // Invokes the event as the control does: parameters last first, the flag by reference.
    // True when the handler cancelled.
    bool Fire(DISPID id, std::vector<VARIANT> parameters, size_t cancelAt) {
        VARIANT_BOOL cancel = VARIANT_FALSE;
        // The VARIANT holds the address of the local flag. Copying it into the reversed list
        // copies that address, so the handler's write still arrives in cancel.
        parameters[cancelAt].vt = VT_BYREF | VT_BOOL;
        parameters[cancelAt].pboolVal = &cancel;
        // With seven parameters and the flag at index 6, the flag lands at index 0 of the reversed
        // list and the sender at index 6.
        std::vector<VARIANT> reversed(parameters.rbegin(), parameters.rend());
        DISPPARAMS call{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        EXPECT_EQ(
            events->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &call, nullptr, nullptr, nullptr),
            S_OK);
        return cancel == VARIANT_TRUE;
    }

    // The event has seven parameters: the sender at 0, the address at 1 and the cancel flag at 6.
    // The four between them are not needed here and point to one empty VARIANT.
    bool BeforeNavigate(From from, const std::wstring& address) {
        BSTR text = SysAllocString(address.c_str());
        VARIANT url;
        VariantInit(&url);
        url.vt = VT_BSTR;
        url.bstrVal = text;
        VARIANT none;
        VariantInit(&none);
        std::vector<VARIANT> parameters(7);
        for (VARIANT& p : parameters) {
            p.vt = VT_BYREF | VT_VARIANT;
            p.pvarVal = &none;
        }
        parameters[0].vt = VT_DISPATCH;
        parameters[0].pdispVal = Sender(from);
        // The address is wrapped twice: the parameter points to url, a VARIANT that in turn holds
        // the string.
        parameters[1].pvarVal = &url;
        const bool cancelled = Fire(DISPID_BEFORENAVIGATE2, parameters, 6);
        // The VARIANTs only borrow the string, so it is freed here, after the call has returned.
        SysFreeString(text);
        return cancelled;
    }

    // Here the cancel flag is at index 1 and the target address last, at 4. Index 3 holds the
    // address of the page that asked; a handler that mixed the two up would send nothing out for a
    // web link.
    bool NewWindow(const std::wstring& address) {
        BSTR text = SysAllocString(address.c_str());
        BSTR context = SysAllocString(kWidePage.c_str());
        IDispatch* newWindow = nullptr;
        std::vector<VARIANT> parameters(5);
        parameters[0].vt = VT_BYREF | VT_DISPATCH;
        parameters[0].ppdispVal = &newWindow;
        parameters[2].vt = VT_UI4;
        parameters[2].ulVal = 0;
        parameters[3].vt = VT_BSTR;
        parameters[3].bstrVal = context;
        parameters[4].vt = VT_BSTR;
        parameters[4].bstrVal = text;
        const bool cancelled = Fire(DISPID_NEWWINDOW3, parameters, 1);
        SysFreeString(context);
        SysFreeString(text);
        return cancelled;
    }

    // These three are destroyed after TearDown has released events, so the pointers to them stay
    // valid as long as events needs them.
    Navigator control;
    Navigator frame;
    OpenedLinks opened;
    BrowserEvents* events = nullptr;
};

TEST_F(BrowserEventsTest, KeepsTheControlOnThePageAndSendsWebLinksOut) {
    const struct {
        From from;
        std::wstring address;
        bool cancelled;
        bool opened;
    } cases[] = {
        {From::Control, kWidePage, false, false},
        {From::Control, kWidePage + L"#top", false, false},
        // The page as Wine's control spells it.
        {From::Control, L"C:\\Ticklark\\system\\ialweb.dat", false, false},
        {From::Control, L"about:blank", false, false},
        {From::Control, L"http://example.com/news", true, true},
        {From::Control, L"HTTPS://example.com/", true, true},
        {From::Control, L"http://example.com/\"a b\"", true, false},
        {From::Control, L"file:///C:/Windows/win.ini", true, false},
        {From::Control, L"javascript:alert(1)", true, false},
        {From::Control, L"mailto:desk@example.com", true, false},
        {From::Control, L"", true, false},
        // The video player inside the page loads its site; nothing else.
        {From::Frame, L"https://www.youtube.com/embed/abc", false, false},
        {From::Frame, L"about:blank", false, false},
        {From::Frame, L"file:///C:/Windows/win.ini", true, false},
        {From::Frame, L"javascript:alert(1)", true, false},
        // Without a sender the page's rules hold.
        {From::Nobody, L"https://www.youtube.com/embed/abc", true, true},
        {From::Nobody, kWidePage, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.from) << " " << c.address.size()
                                        << " chars, case " << (&c - cases));
        opened.addresses.clear();
        EXPECT_EQ(BeforeNavigate(c.from, c.address), c.cancelled);
        EXPECT_EQ(opened.addresses,
                  c.opened ? std::vector<std::wstring>{c.address} : std::vector<std::wstring>{});
    }
}

TEST_F(BrowserEventsTest, NeverOpensANewWindowButSendsItsWebAddressOut) {
    // There is no field for cancelled: a new window is refused for each of these addresses, even
    // the page's own.
    const struct {
        std::wstring address;
        bool opened;
    } cases[] = {
        {L"https://example.com/article", true},
        {L"http://example.com/a b", false},
        {L"javascript:window.close()", false},
        {kWidePage, false},
        {L"about:blank", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        opened.addresses.clear();
        EXPECT_TRUE(NewWindow(c.address));
        EXPECT_EQ(opened.addresses,
                  c.opened ? std::vector<std::wstring>{c.address} : std::vector<std::wstring>{});
    }

    // Older systems send NewWindow2(ppDisp, Cancel): no address, refused all the same.
    IDispatch* newWindow = nullptr;
    std::vector<VARIANT> parameters(2);
    parameters[0].vt = VT_BYREF | VT_DISPATCH;
    parameters[0].ppdispVal = &newWindow;
    opened.addresses.clear();
    EXPECT_TRUE(Fire(DISPID_NEWWINDOW2, parameters, 1));
    EXPECT_TRUE(opened.addresses.empty());
}

TEST_F(BrowserEventsTest, MalformedEventsChangeNothing) {
    // No parameters at all, or too few for the event.
    for (DISPID id : {DISPID_BEFORENAVIGATE2, DISPID_NEWWINDOW3, DISPID_NEWWINDOW2}) {
        // Invoke gets an empty parameter list first and then no list at all. It must answer S_OK
        // to both without reading a parameter.
        DISPPARAMS empty{nullptr, nullptr, 0, 0};
        EXPECT_EQ(
            events->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &empty, nullptr, nullptr, nullptr),
            S_OK);
        EXPECT_EQ(
            events->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
            S_OK);
    }
    // A cancel flag that is not a reference cannot be set: then nothing opens either, or the
    // control would go to the address as well.
    BSTR text = SysAllocString(L"http://example.com/");
    // Built by hand because Fire would turn the flag into a reference. The address is a direct
    // string here, not a reference to a VARIANT as in BeforeNavigate.
    std::vector<VARIANT> parameters(7);
    parameters[0].vt = VT_DISPATCH;
    parameters[0].pdispVal = &control;
    parameters[1].vt = VT_BSTR;
    parameters[1].bstrVal = text;
    parameters[6].vt = VT_BOOL;
    parameters[6].boolVal = VARIANT_FALSE;
    std::vector<VARIANT> reversed(parameters.rbegin(), parameters.rend());
    DISPPARAMS call{reversed.data(), nullptr, 7, 0};
    events->Invoke(DISPID_BEFORENAVIGATE2, IID_NULL, 0, DISPATCH_METHOD, &call, nullptr, nullptr,
                   nullptr);
    SysFreeString(text);
    // Index 0 of the reversed list is the flag, the last of the seven parameters.
    EXPECT_EQ(reversed[0].boolVal, VARIANT_FALSE);
    EXPECT_TRUE(opened.addresses.empty());
}

TEST_F(BrowserEventsTest, AnswersAsTheControlsEventInterface) {
    for (const IID& iid : {__uuidof(IUnknown), __uuidof(IDispatch), __uuidof(DWebBrowserEvents2)}) {
        void* object = nullptr;
        ASSERT_EQ(events->QueryInterface(iid, &object), S_OK);
        // DWebBrowserEvents2 adds no functions of its own to IDispatch, so one pointer can answer
        // for the three interfaces.
        EXPECT_EQ(object, static_cast<IDispatch*>(events));
        events->Release();
    }
    // Starts out non-null, so the null afterwards must come from QueryInterface, as COM demands
    // when an interface is refused.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(events->QueryInterface(__uuidof(IOleClientSite), &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
}

// The control asks its site for the download control ambient property before it loads a page:
// the page comes from the data server over plain HTTP, so nothing in it may run.
TEST(BrowserSite, TellsTheControlToLoadImagesButRunNothing) {
    // The new site starts with one reference and QueryInterface adds a second; the two Release
    // calls at the end give them back.
    BrowserSite* site = new BrowserSite(nullptr, RECT{0, 0, 220, 140});
    IDispatch* ambient = nullptr;
    ASSERT_EQ(site->QueryInterface(IID_PPV_ARGS(&ambient)), S_OK);
    DISPPARAMS none{};
    VARIANT value;
    VariantInit(&value);
    ASSERT_EQ(ambient->Invoke(DISPID_AMBIENT_DLCONTROL, IID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                              &value, nullptr, nullptr),
              S_OK);
    // lVal means something only for VT_I4, so a wrong type ends the test before the flags are
    // read.
    ASSERT_EQ(value.vt, VT_I4);
    // Each flag is tested by itself with a mask, so further flags in the value would not fail the
    // test.
    for (const LONG flag : {DLCTL_NO_SCRIPTS, DLCTL_NO_JAVA, DLCTL_NO_RUNACTIVEXCTLS,
                            DLCTL_NO_DLACTIVEXCTLS, DLCTL_DLIMAGES}) {
        EXPECT_EQ(value.lVal & flag, flag) << std::hex << flag;
    }
    // Every other ambient property keeps the control's default.
    EXPECT_EQ(ambient->Invoke(DISPID_AMBIENT_USERMODE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                              &value, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    ambient->Release();
    site->Release();
}

}  // namespace
