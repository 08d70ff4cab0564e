// What the calendar pane does with the pointer: which day cell it is over, the hover and press
// marks, and the day picked by a press and release on the same cell. Points are relative to the
// pane's top-left corner.
#pragma once

#include "calendar/month_grid.h"

struct CellRect {
    int x, y, width, height;
};

struct Cell {
    int column = -1;
    int row = -1;

    bool IsNone() const { return column < 0; }
    bool operator==(const Cell&) const = default;
};

inline constexpr CellRect kWeekdayLabel0 = {14, 35, 30, 16};

// Cell (column, row) of the day grid.
CellRect DayCellRect(int column, int row);

// The cell under the point, rows top to bottom and columns left to right; none outside.
Cell CellAt(int x, int y);

class CalendarPointer {
  public:
    // Each returns true when the pane must be redrawn (the event was taken).
    bool Move(Cell under);
    bool Press(Cell under);
    // A release on a cell clears both marks (true); `pickedDay` becomes the day of the cell when
    // it was also the pressed cell and shows a day, else 0.
    bool Release(Cell under, const MonthGrid& grid, int& pickedDay);

    Cell Hovered() const { return hovered_; }
    Cell Pressed() const { return pressed_; }

  private:
    Cell hovered_;
    Cell pressed_;
};

// The marker icon of a cell: the selected day's, the pressed-and-hovered one, the hovered one.
enum class CellMarker { None, Selected, Pressed, Hovered };
CellMarker MarkerOf(Cell cell, bool selectedDay, const CalendarPointer& pointer);
