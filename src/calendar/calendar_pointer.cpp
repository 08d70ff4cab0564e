/*
 * Maps points to day cells and keeps the hovered and pressed cells between pointer events. A press
 * is remembered until a release on a cell, which compares the two and then clears both. MarkerOf
 * reads them to choose a cell's marker.
 */
#include "calendar/calendar_pointer.h"

CellRect DayCellRect(int column, int row) {
    return {14 + 30 * column, 50 + 24 * row, 30, 24};
}

Cell CellAt(int x, int y) {
    for (int row = 0; row < MonthGrid::kRows; ++row) {
        for (int column = 0; column < MonthGrid::kColumns; ++column) {
            const CellRect r = DayCellRect(column, row);
            // Right and bottom edges are exclusive, so neighbours never both match: x = 44 is past
            // column 0 (14 to 43) and falls in column 1.
            if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) {
                return {column, row};
            }
        }
    }
    return {};
}

bool CalendarPointer::Move(Cell under) {
    if (under.IsNone()) {
        const bool hadHover = !hovered_.IsNone();
        hovered_ = {};
        return hadHover;
    }
    const bool changed = !(under == hovered_);
    hovered_ = under;
    return changed;
}

bool CalendarPointer::Press(Cell under) {
    if (under.IsNone()) {
        return false;
    }
    pressed_ = under;
    return true;
}

bool CalendarPointer::Release(Cell under, const MonthGrid& grid, int& pickedDay) {
    pickedDay = 0;
    if (under.IsNone()) {
        return false;
    }
    if (under == pressed_) {
        pickedDay = grid.DayAt(under.column, under.row);
    }
    // Cleared only after the comparison above, which needs the pressed cell.
    hovered_ = {};
    pressed_ = {};
    return true;
}

CellMarker MarkerOf(Cell cell, bool selectedDay, const CalendarPointer& pointer) {
    if (selectedDay) {
        return CellMarker::Selected;
    }
    if (!(cell == pointer.Hovered())) {
        return CellMarker::None;
    }
    return cell == pointer.Pressed() ? CellMarker::Pressed : CellMarker::Hovered;
}
