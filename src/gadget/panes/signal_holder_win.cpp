#include "gadget/panes/signal_holder_win.h"

#include <string>
#include <string_view>
#include <vector>

#include "gadget/panes/fitted_line.h"
#include "mt4/signal_header.h"
#include "news/plain_text.h"

namespace {

constexpr COLORREF kTextColour = RGB(255, 255, 255);
constexpr int kListStep = 14;
constexpr int kHeaderRowsTop = 36;
constexpr int kHeaderRowStep = 20;
// The inside of the skin's frame around the header, right of the rows' start.
constexpr int kHeaderWidth = 212;
constexpr int kHeaderPoints = 12;
// The smallest size a header line is drawn at before it is cut short: 9 of the skin's pixels,
// the smallest type the panes use.
constexpr int kHeaderMinPoints = 7;

int LineHeight(HDC dc, const GadgetFont& font) {
    HGDIOBJ previous = SelectObject(dc, font.Handle());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    return metrics.tmHeight;
}

}  // namespace

void SignalHolder::Layout() {
    if (listFont_.Handle() == nullptr) {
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
        DrawParagraphs(dc, PlainTextOfHtml(feeds_.BuildMessagePage()), BrowserRect(), listFont_,
                       kTextColour);
    }
}

const GadgetFont& SignalHolder::HeaderFont(int points) {
    auto [font, created] = headerFonts_.try_emplace(points);
    if (created) {
        font->second = GadgetFont(kGothicFace, points, GadgetFont::kBold, GadgetFont::kAntialiased);
    }
    return font->second;
}

void SignalHolder::DrawHeader(HDC dc) {
    const std::string text = LatestSignalText(feeds_.signals);
    if (text.empty()) {
        return;
    }
    const SignalHeader header = ParseSignalHeader(text);
    const LineMeasure measure = [&](std::string_view line, int points) {
        return LineWidth(dc, line, HeaderFont(points));
    };
    // A line in smaller type keeps the middle of its row.
    const int rowHeight = LineHeight(dc, HeaderFont(kHeaderPoints));
    for (int row = 0; row < 3; ++row) {
        const FittedLine line =
            FitLine(header.lines[row], kHeaderWidth, kHeaderPoints, kHeaderMinPoints, measure);
        const RECT box =
            PaneArea(16, kHeaderRowsTop + kHeaderRowStep * row, kHeaderWidth, rowHeight);
        DrawLine(dc, line.text, box, HeaderFont(line.points), kTextColour, DT_LEFT | DT_VCENTER);
        if (row == 1) {
            // Over the two ideographic spaces that begin the line, in the line's own size.
            DrawLine(dc, header.mark, box, HeaderFont(line.points),
                     static_cast<COLORREF>(SignalMarkColour(header.markKind)),
                     DT_LEFT | DT_VCENTER);
        }
    }
}

void SignalHolder::DrawList(HDC dc) {
    const std::vector<std::string> lines = RecentSignalLines(feeds_.signals);
    for (size_t n = 0; n < lines.size(); ++n) {
        DrawLine(dc, lines[n], PaneArea(16, 294 + kListStep * static_cast<int>(n), 220, kListStep),
                 listFont_, kTextColour);
    }
}
