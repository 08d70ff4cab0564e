// The system's web browser control (the WebBrowser ActiveX object, IWebBrowser2) as a child of a
// window of ours, hosted without a class library: the container objects it asks for are in the
// .cpp. The gadget shows its local page in it; web links on the page open in the default
// browser, and nothing takes the control away from the page (BrowserEvents).
#pragma once

#include <windows.h>

#include <exdisp.h>
#include <ocidl.h>
#include <ole2.h>

#include <string>

#include "news/browser_events_win.h"

class BrowserSite;

// Main thread only; COM (OleInitialize) must be initialised on it by the caller. An object whose
// Create failed is inert: every other call does nothing.
// CWebBrowser2: the hosted web browser control of the gadget's page.
class CWebBrowser2 {
  public:
    explicit CWebBrowser2(LinkOpener openLink = OpenInDefaultBrowser);
    ~CWebBrowser2();
    CWebBrowser2(const CWebBrowser2&) = delete;
    CWebBrowser2& operator=(const CWebBrowser2&) = delete;

    // Puts the control, active in place, at `rect` in `parent`'s client area. False when it
    // cannot be made or cannot show pages (no HTML engine, as under Wine without Gecko). A
    // control made before is destroyed first.
    bool Create(HWND parent, const RECT& rect);
    bool IsAvailable() const { return browser_ != nullptr; }
    // Whether the system can show HTML at all.
    static bool HtmlEngineAvailable();

    // `fileUrl`: the page's code page 932 "file:///" address; the control may stay only there
    // (and on "about:blank").
    void Navigate(const std::string& fileUrl);
    // Reads the page's file again, never a cached copy: it was just rewritten.
    void Refresh();
    // In `parent`'s client coordinates, repainted.
    void Move(const RECT& rect);
    // Off the parent's client area, where the gadget keeps it in views without a page.
    void Hide() { Move(kHiddenRect); }

    // Deactivates, closes and releases the control; harmless when there is none.
    void Destroy();

    static constexpr RECT kHiddenRect = {-40, -40, -20, -20};

  protected:
    // Create without asking for the HTML engine: the control alone, for tests (Wine has it
    // without an engine).
    bool Host(HWND parent, const RECT& rect);

  private:
    bool ConnectEvents();

    LinkOpener openLink_;
    BrowserSite* site_ = nullptr;
    BrowserEvents* events_ = nullptr;
    IOleObject* object_ = nullptr;
    IWebBrowser2* browser_ = nullptr;
    IConnectionPoint* connection_ = nullptr;
    DWORD cookie_ = 0;
};
