// The calendar pane's month: 42 cells, seven columns from Sunday to Saturday and six rows, each
// holding the day number it shows or 0.
#pragma once

#include <array>

struct MonthGrid {
    static constexpr int kColumns = 7;
    static constexpr int kRows = 6;

    std::array<int, kColumns * kRows> days{};

    int DayAt(int column, int row) const { return days[row * kColumns + column]; }
    // Rows holding at least one day.
    int RowsUsed() const;
};

// The weekdays are those of the civil calendar, the same in every time zone, so a month keeps
// one cell per day even where a day lasts 23 or 25 hours.
MonthGrid BuildMonthGrid(int year, int month);
