/*
 * Lays a month's day numbers into a grid stored row by row and finds how many rows they reach.
 */
#include "calendar/month_grid.h"

#include "common/local_time.h"
#include "model/calendar_date.h"

int MonthGrid::RowsUsed() const {
    int rows = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (DayAt(column, row) != 0) {
                rows = row + 1;
                break;
            }
        }
    }
    return rows;
}

MonthGrid BuildMonthGrid(int year, int month) {
    MonthGrid grid;
    LocalDateTime first;
    first.year = year;
    first.month = month;
    const int firstColumn = CivilFromSeconds(SecondsFromCivil(first)).weekday;
    const int days = DaysInMonth(year, month);
    for (int day = 1; day <= days; ++day) {
        // With day 1 in column 6, day 31 lands in cell 36, which is row 5, column 1: such a month
        // needs the sixth row.
        const int cell = firstColumn + day - 1;
        if (cell < static_cast<int>(grid.days.size())) {
            grid.days[cell] = day;
        }
    }
    return grid;
}
