// The few report-style list view operations the dialogs share, with code page 932 texts.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace ui::list_view {

void AddColumn(HWND list, int column, std::string_view header, int width);
// The width a column needs to show `header` whole in the list's font.
int HeaderTextWidth(HWND list, std::string_view header);
// Appends a row whose first cell shows `text`; returns its index.
int AddRow(HWND list, std::string_view text, LPARAM data = 0);
void SetCellText(HWND list, int row, int column, std::string_view text);
std::string CellText(HWND list, int row, int column);

// The row's check box (lists with LVS_EX_CHECKBOXES).
enum class Tick { None, Unticked, Ticked };
Tick RowTick(HWND list, int row);
void SetRowTicked(HWND list, int row, bool ticked);

}  // namespace ui::list_view
