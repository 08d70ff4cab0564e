// Clicks on the cells of a report-style list view, as the user makes them.
#pragma once

#include <windows.h>

#include <commctrl.h>

inline RECT CellRect(HWND list, int row, int column) {
    RECT cell{};
    cell.top = column;
    cell.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
    if (column == 0) {
        cell.right = cell.left + 20;  // the first column's bounds are the whole row's
    }
    return cell;
}

// A double click in the middle of a cell, scrolled into view first as the user would.
inline void DoubleClickCell(HWND list, int row, int column) {
    SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
    RECT client;
    GetClientRect(list, &client);
    RECT cell = CellRect(list, row, column);
    if (cell.right > client.right || cell.left < 0) {
        SendMessageW(list, LVM_SCROLL,
                     cell.right > client.right ? cell.right - client.right : cell.left, 0);
        cell = CellRect(list, row, column);
    }
    const int x = (cell.left + cell.right) / 2;
    const int y = (cell.top + cell.bottom) / 2;
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}
