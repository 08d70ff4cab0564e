// The notice pane: its header, then the shown notice's title and its time and place in the list.
// The body is shown by the browser control in BrowserRect. The window owns which notice is
// shown (its navigation buttons change it) and tells the pane.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "common/save_report.h"
#include "gadget/panes/gadget_drawing_win.h"
#include "gadget/panes/holder_wnd_win.h"
#include "news/news_store.h"

// EtcHolder: the notices pane ("etc" for the service's other messages).
class EtcHolder final : public XHolderWnd {
  public:
    struct Dependencies {
        NewsStore& notices;  // a notice drawn is marked read and the store saved
        std::string storePath;
        SaveReport& saves;
    };

    explicit EtcHolder(Dependencies dependencies) : d_(std::move(dependencies)) {}

    // Prepares the fonts and shows the newest notice.
    void Layout() override;
    // Drawing a notice that is unread marks it read and saves the notice store.
    void Draw(HDC dc) override;

    // The shown notice, 0 = the newest.
    int Shown() const { return shown_; }
    void SetShown(int index) { shown_ = index; }

    // Where the browser control shows the notice's body, in client coordinates.
    RECT BrowserRect() const { return PaneArea(10, 70, 220, 150); }

    // Without a browser control the pane writes the notice's body into BrowserRect itself.
    void ShowBodiesAsText(bool asText) { bodiesAsText_ = asText; }

  private:
    Dependencies d_;
    int shown_ = 0;
    GadgetFont headerFont_;
    GadgetFont titleFont_;
    GadgetFont statusFont_;
    GadgetFont bodyFont_;
    bool bodiesAsText_ = true;
};
