// The signal pane: the newest trade signal in large type with the coloured mark of its kind (a
// line too wide for the pane in smaller type, ending in "…" when even that is too wide), the
// newest signals listed near the bottom, and between them the senders' messages (shown by the
// browser control when there is one, else as text by the pane).
#pragma once

#include <map>

#include "gadget/panes/gadget_drawing_win.h"
#include "gadget/panes/holder_wnd_win.h"
#include "mt4/update_poll.h"

class SignalHolder final : public XHolderWnd {
  public:
    // `feeds`: the signals and the senders' messages.
    explicit SignalHolder(const FeedState& feeds) : feeds_(feeds) {}

    void Layout() override;
    void Draw(HDC dc) override;

    // Where the browser control shows the messages, in client coordinates.
    RECT BrowserRect() const { return PaneArea(8, 138, 220, 120); }
    // Without a browser control the pane writes the messages into BrowserRect itself.
    void ShowMessagesAsText(bool asText) { messagesAsText_ = asText; }

  private:
    // The header's bold type at a size, made when first asked for: a line too wide for the pane
    // is drawn smaller.
    const GadgetFont& HeaderFont(int points);
    void DrawHeader(HDC dc);
    void DrawList(HDC dc);

    const FeedState& feeds_;
    std::map<int, GadgetFont> headerFonts_;
    GadgetFont listFont_;
    bool messagesAsText_ = true;
};
