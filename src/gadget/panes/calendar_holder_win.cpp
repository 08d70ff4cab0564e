/*
 * Paints the month of a date owned by the caller and turns mouse events into a new day in that
 * date. Layout loads the icons and fonts and must run before Draw. Draw rebuilds the month grid,
 * and the mouse handlers then look up days in the grid of the last paint. Hover and press state
 * lives in the pointer object, which decides together with the selected day which marker a cell
 * gets; handlers return true to ask for a redraw.
 */
#include "gadget/panes/calendar_holder_win.h"

#include <string>

namespace {

constexpr COLORREF kPlainColour = RGB(200, 200, 141);
constexpr COLORREF kSaturdayColour = RGB(128, 128, 255);
constexpr COLORREF kSundayColour = RGB(255, 64, 64);
constexpr int kSelectedIcon = 163;
constexpr int kHoveredIcon = 164;
constexpr int kPressedIcon = 165;
constexpr int kIconSize = 24;
// The mark of a day with releases to show: a dot centred under the day number, inside the frame
// of the selected day's icon.
constexpr int kDayMarkSize = 3;
constexpr int kDayMarkTop = 17;

constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kWeekdayLabels[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

COLORREF ColumnColour(int column) {
    return column == 0 ? kSundayColour : column == 6 ? kSaturdayColour : kPlainColour;
}

HICON LoadMarker(int id) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                         IMAGE_ICON, kIconSize, kIconSize, 0));
}

// Nulling the handle makes a second call harmless.
void DestroyMarker(HICON& icon) {
    if (icon != nullptr) {
        DestroyIcon(icon);
        icon = nullptr;
    }
}

}  // namespace

// Only a reference to the date is kept, so the caller's date must outlive the pane.
CalendarHolder::CalendarHolder(CalendarDate& selectedDate, std::function<void()> daySelected)
    : selectedDate_(selectedDate), daySelected_(std::move(daySelected)) {}

CalendarHolder::~CalendarHolder() {
    DestroyMarker(selectedIcon_);
    DestroyMarker(pressedIcon_);
    DestroyMarker(hoveredIcon_);
}

void CalendarHolder::Layout() {
    // Layout runs again at every move; the icon handle shows whether icons and fonts were already
    // made.
    if (selectedIcon_ == nullptr) {
        selectedIcon_ = LoadMarker(kSelectedIcon);
        pressedIcon_ = LoadMarker(kPressedIcon);
        hoveredIcon_ = LoadMarker(kHoveredIcon);
        headerFont_ = GadgetFont(kTimesFace, 12, GadgetFont::kBold, GadgetFont::kAntialiased);
        monthFont_ = GadgetFont(kTimesFace, 18, GadgetFont::kBold, GadgetFont::kAntialiased);
        dayFont_ = GadgetFont(kMinchoFace, 10, GadgetFont::kBold, GadgetFont::kAntialiased);
    }
    // Reset at every layout, because after a move other cells lie under the pointer and an old
    // hover or press would no longer match.
    pointer_ = CalendarPointer();
}

void CalendarHolder::Draw(HDC dc) {
    if (!IsVisible()) {
        return;
    }
    const CalendarDate& date = selectedDate_;
    // January (1) gives index 0 and December (12) gives 11. Adding 12 keeps a month of 0 inside
    // the table, at index 11.
    const int monthIndex = (date.month - 1 + 12) % 12;
    DrawLine(dc, std::to_string(date.year), PaneArea(62, 12, 40, 20), headerFont_, kPlainColour,
             DT_CENTER);
    DrawLine(dc, std::to_string(date.month), PaneArea(104, 7, 34, 24), monthFont_, kPlainColour,
             DT_CENTER);
    DrawLine(dc, kMonthNames[monthIndex], PaneArea(140, 12, 40, 20), headerFont_, kPlainColour,
             DT_CENTER);
    for (int column = 0; column < MonthGrid::kColumns; ++column) {
        // Columns are 30 wide from 14, so Saturday, column 6, starts at 194.
        DrawLine(dc, kWeekdayLabels[column], PaneArea(14 + 30 * column, 35, 30, 16), dayFont_,
                 ColumnColour(column), DT_CENTER);
    }

    grid_ = BuildMonthGrid(date.year, date.month);
    for (int row = 0; row < MonthGrid::kRows; ++row) {
        for (int column = 0; column < MonthGrid::kColumns; ++column) {
            // Day 0 means the cell lies outside the month and stays blank.
            if (const int day = grid_.DayAt(column, row); day != 0) {
                DrawDay(dc, {column, row}, day, ColumnColour(column));
            }
        }
    }
}

void CalendarHolder::DrawDay(HDC dc, Cell cell, int day, COLORREF colour) {
    const CellRect r = DayCellRect(cell.column, cell.row);
    const RECT box = PaneArea(r.x, r.y, r.width, r.height);
    HICON marker = nullptr;
    // A cell gets one marker at most. With no marker, or an icon that did not load, the day number
    // is drawn alone.
    switch (MarkerOf(cell, day == selectedDate_.day, pointer_)) {
        case CellMarker::Selected:
            marker = selectedIcon_;
            break;
        case CellMarker::Pressed:
            marker = pressedIcon_;
            break;
        case CellMarker::Hovered:
            marker = hoveredIcon_;
            break;
        case CellMarker::None:
            break;
    }
    if (marker != nullptr) {
        DrawIconEx(dc, box.left + 3, box.top, marker, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
    }
    RECT text = box;
    OffsetRect(&text, 0, 5);
    DrawLine(dc, std::to_string(day), text, dayFont_, colour, DT_CENTER);
    if (markedDays_.test(day)) {
        // Centres the dot: in a box from 100 to 130, (230 - 3) / 2 gives 113, so it covers 113 to
        // 115.
        const int left = (box.left + box.right - kDayMarkSize) / 2;
        FillBox(dc, RectOf(left, box.top + kDayMarkTop, kDayMarkSize, kDayMarkSize), colour);
    }
}

Cell CalendarHolder::CellUnder(POINT screen) const {
    const POINT point = PanePoint(screen);
    return CellAt(point.x, point.y);
}

bool CalendarHolder::IsOverActiveArea(POINT screen) {
    return IsVisible() && !CellUnder(screen).IsNone();
}

// Stricter than IsOverActiveArea: a blank cell before or after the month's days counts as active
// area but shows no hand.
bool CalendarHolder::WantsHandCursor(POINT screen) {
    const Cell cell = CellUnder(screen);
    return IsVisible() && !cell.IsNone() && grid_.DayAt(cell.column, cell.row) != 0;
}

bool CalendarHolder::OnMouseMove(POINT screen) {
    return IsVisible() && pointer_.Move(CellUnder(screen));
}

bool CalendarHolder::OnLButtonDown(POINT screen) {
    return IsVisible() && pointer_.Press(CellUnder(screen));
}

bool CalendarHolder::OnLButtonUp(POINT screen) {
    if (!IsVisible()) {
        return false;
    }
    // Release can ask for a redraw without picking a day. The 0 then stays, and neither the date
    // nor the callback is touched.
    int pickedDay = 0;
    if (!pointer_.Release(CellUnder(screen), grid_, pickedDay)) {
        return false;
    }
    if (pickedDay != 0) {
        // Stored before the callback runs, so the callback already reads the new day.
        selectedDate_.day = pickedDay;
        daySelected_();
    }
    return true;
}
