// The news pane: a page of five news items, newest first, each its date and title; under the
// selected title the area where the browser control shows the body, and for a video item an icon
// that opens the video's page in the default browser. Below, the page indicator.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "gadget/panes/gadget_drawing_win.h"
#include "gadget/panes/holder_wnd_win.h"
#include "news/news_pane_rules.h"
#include "news/news_store.h"

class NewsHolder final : public XHolderWnd {
  public:
    struct Dependencies {
        const NewsStore& news;
        const int& page;                  // the page shown, 0 = the five newest
        const std::string& videoBaseUrl;  // the only site a video icon opens
    };

    explicit NewsHolder(Dependencies dependencies) : d_(dependencies) {}
    ~NewsHolder() override;
    NewsHolder(const NewsHolder&) = delete;
    NewsHolder& operator=(const NewsHolder&) = delete;

    // Prepares the icon and fonts; selects the first item and forgets any press.
    void Layout() override;
    void Draw(HDC dc) override;
    // Over a title or the video icon.
    bool IsOverActiveArea(POINT screen) override;
    // Over a title other than the selected one, and over the video icon.
    bool WantsHandCursor(POINT screen) override;
    bool OnLButtonDown(POINT screen) override;
    // True when the release selected an item: the window rebuilds the page (placing the browser
    // at BrowserRect) and redraws the pane. A click on the video icon opens the video.
    bool OnLButtonUp(POINT screen) override;

    // The selected item on the current page, 0-4. The window selects 0 when it changes the page.
    int Selected() const { return pointer_.Selected(); }
    void SetSelected(int index) { pointer_.Select(index); }

    // The detail area under the selected title, in client coordinates; empty when the page has
    // no item there. Lays the page out afresh, so it is right after a store or page change even
    // before the pane is painted again.
    RECT BrowserRect();

    // Without a browser control the pane writes the selected body into its detail area itself.
    void ShowBodiesAsText(bool asText) { bodiesAsText_ = asText; }

  private:
    // Measures the titles of the page and places the items; returns the items.
    std::vector<const iaNews*> Arrange(HDC dc);
    // What the screen point is on, by the last arrangement.
    int TargetUnder(POINT screen) const;
    void DrawPageBar(HDC dc) const;
    void OpenVideo() const;

    Dependencies d_;
    NewsPointer pointer_;
    NewsLayout layout_;
    HICON videoIcon_ = nullptr;
    GadgetFont dateFont_;
    GadgetFont titleFont_;
    GadgetFont selectedTitleFont_;
    GadgetFont pageFont_;
    GadgetFont bodyFont_;
    bool bodiesAsText_ = true;
};
