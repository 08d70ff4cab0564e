/*
 * Paints the header and then, if there is a notice to show, its title, status line and, in text
 * mode, its body converted from HTML. Layout has to run before Draw because it makes the fonts.
 */
#include "gadget/panes/etc_holder_win.h"

#include <string_view>

#include "news/news_pane_rules.h"
#include "news/plain_text.h"

namespace {

constexpr COLORREF kStatusColour = RGB(200, 200, 141);
constexpr COLORREF kTextColour = RGB(255, 255, 255);
constexpr std::string_view kHeader = "お知らせ";
// The widest status line the pane expects; its font shrinks until this fits the line.
constexpr std::string_view kWidestStatus = "2026/12/31 23：59：59　100件目(100件中)";

}  // namespace

void EtcHolder::Layout() {
    // One handle stands for all four fonts: they are made together once and reused by later
    // layouts.
    if (headerFont_.Handle() == nullptr) {
        headerFont_ = GadgetFont(kGothicFace, 10, GadgetFont::kBold, GadgetFont::kAntialiased);
        titleFont_ = GadgetFont(kGothicFace, 9, GadgetFont::kBold, GadgetFont::kAntialiased);
        // The status line keeps the system's own text rendering.
        statusFont_ = FittingFont(kGothicFace, 9, 7, kWidestStatus, 220);
        bodyFont_ = GadgetFont(kGothicFace, 9);
    }
    // Outside the font check, so every layout, a move included, goes back to the newest notice.
    shown_ = 0;
}

void EtcHolder::Draw(HDC dc) {
    if (!IsVisible()) {
        return;
    }
    DrawLine(dc, kHeader, PaneArea(10, 10, 220, 24), headerFont_, kTextColour);
    const iaNews* notice = SeeNotice(d_.notices, shown_, d_.storePath, d_.saves);
    // Without a notice the pane shows its header alone.
    if (notice == nullptr) {
        return;
    }
    DrawLine(dc, notice->title, PaneArea(10, 30, 220, 24), titleFont_, kTextColour,
             DT_LEFT | DT_END_ELLIPSIS);
    DrawLine(dc, NoticeStatusLine(notice->time, shown_, d_.notices.Size()),
             PaneArea(10, 54, 220, 18), statusFont_, kStatusColour);
    if (bodiesAsText_) {
        DrawParagraphs(dc, PlainTextOfHtml(notice->text), BrowserRect(), bodyFont_, kTextColour);
    }
}
