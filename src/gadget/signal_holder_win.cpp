/*
 * Paints the signal pane from the feeds in the shared state, which it only reads. Layout makes the
 * two fonts that the drawing methods use, so it has to run before Draw. Each Draw builds its texts
 * afresh, so the pane keeps no copy that could go stale.
 */
#include "gadget/signal_holder_win.h"

#include <string>
#include <vector>

#include "mt4/signal_header.h"
#include "news/plain_text.h"

namespace {

constexpr COLORREF kTextColour = RGB(255, 255, 255);
constexpr int kListStep = 14;
constexpr int kHeaderRowsTop = 36;
constexpr int kHeaderRowStep = 20;

}  // namespace

void SignalHolder::Layout() {
    // The header font's handle stands for both fonts: once it exists, further Layout calls keep
    // the pair.
    if (headerFont_.Handle() == nullptr) {
        headerFont_ = GadgetFont(kGothicFace, 12, GadgetFont::kBold, GadgetFont::kAntialiased);
        listFont_ = GadgetFont(kGothicFace, 9, GadgetFont::kRegular, GadgetFont::kAntialiased);
    }
}

void SignalHolder::Draw(HDC dc) {
    if (!IsVisible()) {
        return;
    }
    DrawHeader(dc);
    DrawList(dc);
    if (messagesAsText_) {
        DrawParagraphs(dc, PlainTextOfHtml(state_.feeds.BuildMessagePage()), BrowserRect(),
                       listFont_, kTextColour);
    }
}

void SignalHolder::DrawHeader(HDC dc) {
    const std::string text = LatestSignalText(state_.feeds.signals);
    // Without a signal only the header is left out; Draw still goes on to the list and the
    // messages.
    if (text.empty()) {
        return;
    }
    const SignalHeader header = ParseSignalHeader(text);
    // The rows start at 36, 56 and 76.
    for (int row = 0; row < 3; ++row) {
        DrawLine(dc, header.lines[row],
                 PaneArea(16, kHeaderRowsTop + kHeaderRowStep * row, 220, 24), headerFont_,
                 kTextColour);
    }
    // Over the two ideographic spaces that begin the second line.
    DrawLine(dc, header.mark, PaneArea(16, kHeaderRowsTop + kHeaderRowStep, 220, 24), headerFont_,
             static_cast<COLORREF>(SignalMarkColour(header.markKind)));
}

void SignalHolder::DrawList(HDC dc) {
    const std::vector<std::string> lines = RecentSignalLines(state_.feeds.signals);
    // Line n starts at 294 + 14 * n, so the third starts at 322. The number of rows is whatever
    // RecentSignalLines returns.
    for (size_t n = 0; n < lines.size(); ++n) {
        DrawLine(dc, lines[n], PaneArea(16, 294 + kListStep * static_cast<int>(n), 220, kListStep),
                 listFont_, kTextColour);
    }
}
