// A report-style list view of another process, read and changed as a user's tool would: the
// list's messages carry pointers, which mean nothing in another process, so the structures and
// texts travel through a block of that process's memory.
#pragma once

#include <windows.h>

#include <string>

class RemoteListView {
  public:
    explicit RemoteListView(HWND list);
    ~RemoteListView();
    RemoteListView(const RemoteListView&) = delete;
    RemoteListView& operator=(const RemoteListView&) = delete;

    // False when the other process's memory cannot be reached.
    bool Usable() const { return memory_ != nullptr; }

    int ItemCount() const;
    int ColumnCount() const;
    int ColumnWidth(int column) const;
    // Texts as code page 932, as the program holds them.
    std::string ColumnText(int column) const;
    std::string ItemText(int row, int column) const;
    // The row's check box: ticked, unticked, or none (-1).
    int CheckState(int row) const;
    // Ticks or unticks the row's box as a click on it does, through the box's state image.
    bool SetChecked(int row, bool checked) const;
    // Selects the row as a first click does, then double-clicks the middle of its cell.
    bool DoubleClickCell(int row, int column) const;

  private:
    template <typename T>
    bool Put(size_t offset, const T& value) const;
    template <typename T>
    bool Get(size_t offset, T& value) const;
    void* At(size_t offset) const { return static_cast<char*>(memory_) + offset; }

    HWND list_;
    HANDLE process_ = nullptr;
    void* memory_ = nullptr;
};
