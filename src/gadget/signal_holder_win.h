// The signal pane: the newest trade signal in large type with the coloured mark of its kind, the
// newest signals listed near the bottom, and between them the senders' messages (shown by the
// browser control when there is one, else as text by the pane).
#pragma once

#include "app/app_state.h"
#include "gadget/gadget_drawing_win.h"
#include "gadget/holder_wnd_win.h"

class SignalHolder final : public XHolderWnd {
  public:
    explicit SignalHolder(const AppState& state) : state_(state) {}

    void Layout() override;
    void Draw(HDC dc) override;

    // Where the browser control shows the messages, in client coordinates.
    RECT BrowserRect() const { return PaneArea(8, 138, 220, 120); }
    // Without a browser control the pane writes the messages into BrowserRect itself.
    void ShowMessagesAsText(bool asText) { messagesAsText_ = asText; }

  private:
    void DrawHeader(HDC dc);
    void DrawList(HDC dc);

    const AppState& state_;
    GadgetFont headerFont_;
    GadgetFont listFont_;
    bool messagesAsText_ = true;
};
