/*
 * Shows the release chart in a popup window and paints it. Open lays out the chart and makes the
 * title before it creates the window, so the first paint already finds both. Mouse messages change
 * only the hovered column, and the next paint reads it for the values line, the band behind the
 * column and the larger dot. Painting goes into an off-screen buffer that is copied to the window
 * at the end. Positions come from LayOutHistoryChart and the fixed areas of history_chart.
 */
#include "gadget/history_chart_win.h"

#include <windowsx.h>

#include <algorithm>

#include "common/wide_win.h"

namespace {

using history_chart::kDateRow;
using history_chart::kHeight;
using history_chart::kLegendArea;
using history_chart::kPlot;
using history_chart::kTitleArea;
using history_chart::kUnitArea;
using history_chart::kValuesArea;
using history_chart::kWidth;

// The panes' dark face and their two text colours.
constexpr COLORREF kFaceColour = RGB(27, 33, 41);
constexpr COLORREF kLabelColour = RGB(200, 200, 141);
constexpr COLORREF kTextColour = RGB(255, 255, 255);
constexpr COLORREF kFrameColour = RGB(90, 104, 128);
constexpr COLORREF kGridColour = RGB(52, 62, 78);
constexpr COLORREF kHoverColour = RGB(44, 56, 74);
constexpr COLORREF kResultLineColour = RGB(150, 160, 176);
constexpr COLORREF kForecastColour = kLabelColour;
constexpr int kDotRadius = 3;
constexpr int kLineHeight = 14;

ChartBox BoxOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

RECT AreaOf(const ChartBox& box) {
    return {box.left, box.top, box.right, box.bottom};
}

COLORREF ColourOfResult(ResultComparison comparison) {
    const ResultColour colour = ColourOf(comparison);
    return RGB(colour.red, colour.green, colour.blue);
}

// LineTo leaves out the end point itself; between two releases this does not show, as their dots
// are drawn over the joints. The old pen goes back into the DC first, because a pen still selected
// cannot be deleted.
void DrawSegment(HDC dc, POINT from, POINT to, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
    SelectObject(dc, previous);
    DeleteObject(pen);
}

void DrawDot(HDC dc, POINT centre, int radius, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ previousPen = SelectObject(dc, pen);
    HGDIOBJ previousBrush = SelectObject(dc, brush);
    // Ellipse leaves out the right and bottom edges of its box, hence the + 1: radius 3 around x =
    // 100 gives the box 97 to 104, which fills the seven pixels 97 to 103.
    Ellipse(dc, centre.x - radius, centre.y - radius, centre.x + radius + 1, centre.y + radius + 1);
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// A forecast: a short bar across the column.
void DrawDash(HDC dc, int centre, int y, int halfWidth) {
    // The odd sizes keep the bar centred: y = 100 fills the rows 99 to 101.
    FillBox(dc, RectOf(centre - halfWidth, y - 1, 2 * halfWidth + 1, 3), kForecastColour);
}

}  // namespace

void HistoryChartPopup::Open(HWND gadget, int top, const IndicatorStore& store,
                             const IndicatorRecord& selected, int64_t now) {
    Close();
    CreateFonts();
    HDC screen = GetDC(nullptr);
    // "12/31" stands for the widest date, measured in the font DrawMarks uses for the dates, so
    // CreateFonts has to run before. The screen's DC serves because the popup has no window yet.
    const int dateWidth = LineWidth(screen, "12/31", smallFont_);
    ReleaseDC(nullptr, screen);
    chart_ = LayOutHistoryChart(ReleaseHistory(store, selected, now), dateWidth);
    // Counts the columns drawn, not the whole history: releases in another unit than the newest
    // are left out of the chart.
    title_ = ChartTitle(SeriesName(selected.name), chart_.columns.size());
    // An index from the previous chart could lie past the end of the new one, and the drawing uses
    // it without a check.
    hovered_.reset();

    RECT gadgetRect;
    GetWindowRect(gadget, &gadgetRect);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The nearest monitor is taken even when the gadget lies off every screen, so there is a work
    // area to place the popup in.
    GetMonitorInfoW(MonitorFromWindow(gadget, MONITOR_DEFAULTTONEAREST), &monitor);
    const ScreenPoint place = ChartPlace(BoxOf(gadgetRect), top, BoxOf(monitor.rcWork));
    if (CreatePopup(kHistoryChartClass, gadget, Widen(title_).c_str(),
                    RectOf(place.x, place.y, kWidth, kHeight), WS_EX_TOOLWINDOW | WS_EX_TOPMOST)) {
        // SW_SHOW also activates the popup. It has to be active, since losing the activation is
        // what closes it.
        ShowWindow(Handle(), SW_SHOW);
    }
}

void HistoryChartPopup::Close() {
    if (IsOpen()) {
        DestroyWindow(Handle());
    }
}

void HistoryChartPopup::CreateFonts() {
    // The three fonts are made together on the first Open and then kept, so testing one of them is
    // enough.
    if (titleFont_.Handle() == nullptr) {
        titleFont_ = GadgetFont(kGothicFace, 9, GadgetFont::kBold, GadgetFont::kAntialiased);
        textFont_ = GadgetFont(kGothicFace, 9);
        smallFont_ = GadgetFont(kGothicFace, 8);
    }
}

LRESULT HistoryChartPopup::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(Handle(), &paint);
            Paint(dc);
            EndPaint(Handle(), &paint);
            return 0;
        }
        case WM_PRINTCLIENT:
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the paint covers everything
        case WM_MOUSEMOVE:
            OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_MOUSELEAVE:
            // (-1, -1) lies outside the plot and the date row, so no column is hovered, and the
            // negative x keeps OnMouseMove from asking for another leave message.
            OnMouseMove(-1, -1);
            return 0;
        case WM_ACTIVATE:
            // A click anywhere else took the activation: the chart goes, after this message.
            if (LOWORD(wParam) == WA_INACTIVE) {
                PostMessageW(Handle(), WM_CLOSE, 0, 0);
            }
            return 0;
        default:
            return ui::Window::HandleMessage(message, wParam, lParam);
    }
}

void HistoryChartPopup::OnMouseMove(int x, int y) {
    if (x >= 0) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = Handle();
        // A request for WM_MOUSELEAVE is used up once the message comes, so it is renewed with
        // every move.
        TrackMouseEvent(&track);
    }
    const std::optional<size_t> under = ColumnAt(chart_, x, y);
    // Moves within one column's band cause no repaint.
    if (under != hovered_) {
        hovered_ = under;
        InvalidateRect(Handle(), nullptr, FALSE);
    }
}

void HistoryChartPopup::Paint(HDC target) {
    // The buffer is made at the first paint and reused, as the popup's size is fixed. If that
    // fails, nothing is drawn and the next paint tries again.
    if (buffer_.Dc() == nullptr && !buffer_.Create(kWidth, kHeight)) {
        return;
    }
    HDC dc = buffer_.Dc();
    const RECT all = RectOf(0, 0, kWidth, kHeight);
    FillBox(dc, all, kFaceColour);
    HBRUSH frame = CreateSolidBrush(kFrameColour);
    FrameRect(dc, &all, frame);
    DeleteObject(frame);
    DrawLine(dc, title_, AreaOf(kTitleArea), titleFont_, kTextColour, DT_LEFT | DT_END_ELLIPSIS);
    // Without a release the parts below must not run: DrawValues would take size() - 1 of an empty
    // vector, which wraps to a huge index.
    if (chart_.columns.empty()) {
        DrawLine(dc, "過去の結果はありません", AreaOf(kPlot), textFont_, kTextColour,
                 DT_CENTER | DT_VCENTER);
    } else {
        DrawValues(dc);
        DrawScale(dc);
        DrawMarks(dc);
        DrawLegend(dc);
    }
    buffer_.DrawTo(target, 0, 0);
}

void HistoryChartPopup::DrawValues(HDC dc) {
    const ChartValues values = ValuesOf(chart_.points[hovered_.value_or(chart_.points.size() - 1)]);
    // The texts are references into `values`, which therefore has to outlive this array.
    const struct {
        const std::string& text;
        COLORREF colour;
    } parts[] = {{values.date, kLabelColour},
                 {values.result, ColourOfResult(values.comparison)},
                 {values.forecast, kTextColour}};
    RECT area = AreaOf(kValuesArea);
    for (const auto& part : parts) {
        DrawLine(dc, part.text, area, textFont_, part.colour);
        area.left += LineWidth(dc, part.text, textFont_) + 10;
    }
}

void HistoryChartPopup::DrawScale(HDC dc) {
    if (!chart_.unit.empty()) {
        DrawLine(dc, "単位: " + chart_.unit, AreaOf(kUnitArea), smallFont_, kLabelColour);
    }
    // The hovered band is filled before the grid lines and the marks, or it would cover them. It
    // runs on through the date row, from 60 down to 178.
    if (hovered_) {
        const ChartColumn& column = chart_.columns[*hovered_];
        FillBox(
            dc,
            RectOf(column.left, kPlot.top, column.right - column.left, kDateRow.bottom - kPlot.top),
            kHoverColour);
    }
    for (const ChartGridLine& line : chart_.gridLines) {
        DrawSegment(dc, {kPlot.left, line.y}, {kPlot.right, line.y}, kGridColour);
        // The label's box is centred on its line and ends 4 pixels left of the plot: a line at y =
        // 100 has its number between 93 and 107.
        DrawLine(dc, line.label, RectOf(0, line.y - kLineHeight / 2, kPlot.left - 4, kLineHeight),
                 smallFont_, kLabelColour, DT_RIGHT | DT_VCENTER);
    }
}

void HistoryChartPopup::DrawMarks(HDC dc) {
    const std::vector<ChartColumn>& columns = chart_.columns;
    // Starts at the second release, so a single one gets no line. The lines come first, to lie
    // under the dots.
    for (size_t n = 1; n < columns.size(); ++n) {
        DrawSegment(dc, {columns[n - 1].centre, columns[n - 1].actualY},
                    {columns[n].centre, columns[n].actualY}, kResultLineColour);
    }
    for (size_t n = 0; n < columns.size(); ++n) {
        const ChartColumn& column = columns[n];
        if (column.forecastY) {
            // The bar stays 3 pixels inside its band, within limits: a band 20 wide gives 7, one
            // of 60 gives 8 instead of 27, one of 8 gives 2 instead of 1.
            const int halfWidth = std::clamp((column.right - column.left) / 2 - 3, 2, 8);
            DrawDash(dc, column.centre, *column.forecastY, halfWidth);
        }
        const int radius = hovered_ == n ? kDotRadius + 1 : kDotRadius;
        // Drawn after the forecast's bar, so the result stays visible where both have the same
        // value.
        DrawDot(dc, {column.centre, column.actualY}, radius, ColourOfResult(column.comparison));
        if (!column.date.empty()) {
            DrawLine(dc, column.date,
                     RectOf(column.centre - 20, kDateRow.top, 40, kDateRow.bottom - kDateRow.top),
                     smallFont_, kLabelColour, DT_CENTER);
        }
    }
}

void HistoryChartPopup::DrawLegend(HDC dc) {
    constexpr std::string_view kResult = "結果 (赤: 予想より上  青: 下)";
    constexpr std::string_view kForecast = "予想";
    const int middle = (kLegendArea.top + kLegendArea.bottom) / 2;
    // x walks along the row: the dot's centre is at 8 + 3 = 11 and its text starts at 11 + 7 = 18.
    // The bar then covers x to x + 12, and its text follows at x + 16.
    int x = kLegendArea.left + kDotRadius;
    DrawDot(dc, {x, middle}, kDotRadius, kTextColour);
    x += kDotRadius + 4;
    RECT text = {x, kLegendArea.top, kLegendArea.right, kLegendArea.bottom};
    DrawLine(dc, kResult, text, smallFont_, kLabelColour, DT_LEFT | DT_VCENTER);
    x += LineWidth(dc, kResult, smallFont_) + 14;
    DrawDash(dc, x + 6, middle, 6);
    text.left = x + 16;
    DrawLine(dc, kForecast, text, smallFont_, kLabelColour, DT_LEFT | DT_VCENTER);
}
