#include "gadget/panes/index_holder_win.h"

#include <cstdio>
#include <string>

#include "calendar/release_filter.h"
#include "calendar/result_value.h"
#include "common/os.h"

namespace {

constexpr COLORREF kTitleColour = RGB(255, 0, 0);
constexpr COLORREF kClockColour = RGB(200, 200, 141);
constexpr COLORREF kDetailColour = RGB(255, 255, 255);
constexpr COLORREF kStaleColour = RGB(255, 64, 64);
constexpr std::string_view kTitle = "重要指標アラート";
constexpr int kClockRight = 204;
constexpr int kCountdownLineY = 168;
constexpr int kCountdownLineWidth = 226;
constexpr int kHiddenNoteRight = 220;  // under the list's right edge
constexpr int kHiddenNoteGap = 6;
// The details of the picked release, and in their free corner the arrival mark and the chart
// icon that says a click shows the release's history (pane coordinates).
constexpr int kDetailsTop = 184;
constexpr int kDetailsHeight = 66;
constexpr RECT kArrivalArea = {0, 234, 58, 250};
constexpr RECT kChartIcon = {210, 238, 222, 248};

std::string Labelled(std::string_view label, std::string_view value) {
    return std::string(label).append(value);
}

}  // namespace

void IndexHolder::Layout() {
    if (titleFont_.Handle() == nullptr) {
        titleFont_ = GadgetFont(kGothicFace, 10, GadgetFont::kBold, GadgetFont::kAntialiased);
        // The clock stands right of the title, which must stay whole.
        HDC screen = GetDC(nullptr);
        const int titleWidth = LineWidth(screen, kTitle, titleFont_);
        ReleaseDC(nullptr, screen);
        clockFont_ =
            FittingFont(kGothicFace, 9, 7, "2026 12/31 23:59", kClockRight - titleWidth - 4);
        detailFont_ = GadgetFont(kGothicFace, 9);
        countdownFont_ = GadgetFont(kGothicFace, 8);
    }
    PlaceArrivalTooltip();
}

RECT IndexHolder::Area(const RECT& inPane) const {
    return PaneArea(inPane.left, inPane.top, inPane.right - inPane.left,
                    inPane.bottom - inPane.top);
}

void IndexHolder::PlaceArrivalTooltip() {
    arrivalTooltip_.Place(gadget_, IsVisible() ? Area(kArrivalArea) : RECT{});
}

bool IndexHolder::UpdateArrival(int64_t now) {
    ArrivalMark mark = MarkIndicatorArrival(d_.extras.indicatorDataArrivedAt, now);
    if (mark == arrival_) {
        return false;
    }
    arrival_ = std::move(mark);
    arrivalTooltip_.SetText(arrival_.tooltip);
    return true;
}

int IndexHolder::DetailsTop() const {
    return y_ + kDetailsTop;
}

bool IndexHolder::IsOverDetails(POINT screen) const {
    return IsVisible() && d_.shownRelease() != nullptr &&
           HitRect(screen, PaneArea(0, kDetailsTop, width_, kDetailsHeight)) &&
           !HitRect(screen, Area(kArrivalArea));
}

bool IndexHolder::OnLButtonUp(POINT screen) {
    if (IsOverDetails(screen)) {
        d_.detailsClicked();
    }
    return false;  // nothing on the pane changes
}

void IndexHolder::Draw(HDC dc) {
    if (!IsVisible()) {
        return;
    }
    DrawLine(dc, kTitle, PaneArea(0, 0, 140, 20), titleFont_, kTitleColour);
    const LocalDateTime now = os::UtcToLocal(d_.clock.Now());
    char clock[48];
    std::snprintf(clock, sizeof clock, "%d %d/%d %02d:%02d", now.year, now.month, now.day, now.hour,
                  now.minute);
    DrawLine(dc, clock, PaneArea(60, 2, kClockRight - 60, 20), clockFont_, kClockColour, DT_RIGHT);
    DrawCountdownLine(dc);
    DrawLine(dc, arrival_.text, Area(kArrivalArea), countdownFont_,
             arrival_.stale ? kStaleColour : kClockColour);
    if (const IndicatorRecord* shown = d_.shownRelease()) {
        DrawDetails(dc, *shown);
        DrawChartIcon(dc);
    }
}

void IndexHolder::DrawChartIcon(HDC dc) const {
    // Three bars rising to the right, in the clock's colour.
    const RECT icon = Area(kChartIcon);
    const int bar = (icon.right - icon.left) / 3;
    for (int n = 0; n < 3; ++n) {
        const int height = (icon.bottom - icon.top) * (n + 2) / 4;
        FillBox(dc, RectOf(icon.left + n * bar, icon.bottom - height, bar - 1, height),
                kClockColour);
    }
}

// Between the list and the details: the next alert and the time left to it, and at the right
// how many of the day's releases the filter hides; the countdown gives way to the note.
void IndexHolder::DrawCountdownLine(HDC dc) {
    int countdownWidth = kCountdownLineWidth;
    if (const std::string note = HiddenNote(hiddenCount_); !note.empty()) {
        const int noteLeft = kHiddenNoteRight - LineWidth(dc, note, countdownFont_);
        DrawLine(dc, note, PaneArea(noteLeft, kCountdownLineY, kHiddenNoteRight - noteLeft, 16),
                 countdownFont_, kClockColour, DT_RIGHT);
        countdownWidth = noteLeft - kHiddenNoteGap;
    }
    DrawLine(dc, countdown_.Text(), PaneArea(0, kCountdownLineY, countdownWidth, 16),
             countdownFont_, kClockColour, DT_LEFT | DT_END_ELLIPSIS);
}

void IndexHolder::DrawDetails(HDC dc, const IndicatorRecord& record) {
    std::string stars;
    for (int star = 0; star < record.importance; ++star) {
        stars += "★";
    }
    DrawLine(dc, record.name, PaneArea(0, 184, 226, 36), detailFont_, kDetailColour);
    DrawLine(dc, stars, PaneArea(0, 218, 160, 18), detailFont_, kDetailColour);
    DrawLine(dc, Labelled("予想:", record.forecast), PaneArea(60, 202, 160, 18), detailFont_,
             kDetailColour);
    DrawLine(dc, Labelled("前回値:", record.previous), PaneArea(60, 218, 160, 18), detailFont_,
             kDetailColour);
    // The result against the forecast, by mark and colour, when both read as numbers.
    const ResultComparison comparison = CompareResult(record.actual, record.forecast);
    const ResultColour colour = ColourOf(comparison);
    std::string result = Labelled("結果:", record.actual);
    if (const std::string_view mark = ComparisonMark(comparison); !mark.empty()) {
        result += " ";
        result += mark;
    }
    DrawLine(dc, result, PaneArea(60, 234, kChartIcon.left - 62, 18), detailFont_,
             RGB(colour.red, colour.green, colour.blue));
}
