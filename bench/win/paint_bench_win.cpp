// One paint of the gadget's calendar view, in process, with the gadget's own parts: the skin,
// the calendar and indicator panes composed by PaintFace into a shaped top-level window, then
// the indicator list repainting itself with the owner-drawn rows of today's releases
// (CIndexList2::DrawItem), as the window system paints the view. The
// state is loaded from an indicator store of 40,000 releases, and the first row is selected so
// that its details and the selected row are drawn too, as after the user's click.
//
// Usage: tkl_paint_bench [--iterations N]
#include <windows.h>

#include <array>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "bench/win/bench_support_win.h"
#include "bench/win/gadget_fixture.h"
#include "calendar/day_list.h"
#include "common/clock.h"
#include "common/os.h"
#include "gadget/gadget_face_win.h"
#include "gadget/panes/calendar_holder_win.h"
#include "gadget/panes/index_holder_win.h"
#include "gadget/panes/index_list_win.h"
#include "gadget/skin/skin_set_win.h"
#include "gadget/view_layout.h"
#include "res/resource.h"

namespace {

constexpr wchar_t kHostClass[] = L"TklPaintBenchHost";
// The median of the view's paint is held against this, not the worst.
constexpr double kPaintGoalMs = 5;
constexpr int kWarmUpPaints = 50;

// The calendar view as the gadget holds it.
struct CalendarView {
    // The callback keeps a reference to the state, so the state must outlive the view; wmain
    // declares it first.
    explicit CalendarView(AppState& state)
        : calendar(state.view.selectedDate, [] {}),
          index({state.indicatorStore, state.extras, state.TheClock(),
                 [&state] { return state.ShownIndicator(); }, [] {}}) {}

    // The panes the calendar view shows, in painting order.
    std::array<XHolderWnd*, 2> Panes() { return {&calendar, &index}; }

    SkinSet skins;
    BackBuffer backBuffer;
    CalendarHolder calendar;
    IndexHolder index;
    CIndexList2 list;
    // Both windows are raw handles that wmain ends by destroying the host, which takes its child
    // list with it.
    HWND host = nullptr;
    HWND listWindow = nullptr;
    const SkinPicture* skin = nullptr;
};

// The host answers the list's owner-draw messages as the gadget does, and paints the face.
LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_NCCREATE has stored the pointer. Some messages, such as WM_GETMINMAXINFO,
    // arrive before that, hence the null checks below.
    auto* view = reinterpret_cast<CalendarView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            break;
        }
        case WM_ERASEBKGND:
            // Reports the background as erased, so nothing is filled in before PaintFace draws.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint and EndPaint run even when there is nothing to draw: they validate the
            // window, and without them WM_PAINT would keep coming.
            HDC dc = BeginPaint(window, &paint);
            if (view != nullptr && view->backBuffer.Dc() != nullptr) {
                PaintFace(dc, view->backBuffer, view->skin, view->Panes());
            }
            EndPaint(window, &paint);
            return 0;
        }
        case WM_MEASUREITEM:
            if (view != nullptr) {
                view->list.MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            }
            return TRUE;
        // The list box's own repaint comes through here, while DrawVisibleRows calls DrawItem
        // directly.
        case WM_DRAWITEM:
            if (view != nullptr) {
                view->list.DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            }
            return TRUE;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Empties the queue and returns without waiting for more. The timing loop calls it after its last
// clock reading, so dispatching counts in no sample.
void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool MakeWindows(CalendarView& view) {
    WNDCLASSEXW hostClass{};
    hostClass.cbSize = sizeof hostClass;
    hostClass.lpfnWndProc = HostProcedure;
    hostClass.hInstance = GetModuleHandleW(nullptr);
    hostClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    hostClass.lpszClassName = kHostClass;
    RegisterClassExW(&hostClass);
    // The window keeps the address of `view`, which must therefore neither move nor end before the
    // window does. WS_CLIPCHILDREN keeps the face's painting off the list's area. The window
    // starts hidden; wmain shows it once the list is filled.
    view.host = CreateWindowExW(WS_EX_TOOLWINDOW, kHostClass, L"Ticklark paint bench",
                                WS_POPUP | WS_CLIPCHILDREN, 100, 100, 300, 600, nullptr, nullptr,
                                GetModuleHandleW(nullptr), &view);
    if (view.host == nullptr) {
        return false;
    }
    view.skins.ApplyShape(view.host, SkinFace::Calendar);
    const Box list = LayoutFor(ViewMode::Calendar).list;  // where the gadget puts it
    // The host is the parent, so the list's measure and draw messages go to HostProcedure. For a
    // child window the menu argument carries the control's id.
    view.listWindow = CreateWindowExW(0, L"LISTBOX", nullptr,
                                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER |
                                          LBS_OWNERDRAWVARIABLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                                      list.x, list.y, list.width, list.height, view.host,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_INDEX_LIST)),
                                      GetModuleHandleW(nullptr), nullptr);
    return view.listWindow != nullptr;
}

// What the list box paints of its rows: every row from the top one down to the client's
// bottom, each through the gadget's owner-draw code. The number of rows drawn.
int DrawVisibleRows(const CalendarView& view, HDC listDc) {
    HWND list = view.listWindow;
    RECT client;
    GetClientRect(list, &client);
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    const int top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    const int selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    int drawn = 0;
    for (int row = top; row < count; ++row) {
        DRAWITEMSTRUCT item{};
        SendMessageW(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item.rcItem));
        // A row that begins at or below the bottom ends the loop, while one cut off by it is still
        // drawn: with a client height of 250, a row starting at 240 is drawn and one starting at
        // 250 is not.
        if (item.rcItem.top >= client.bottom) {
            break;
        }
        item.CtlType = ODT_LISTBOX;
        item.CtlID = IDC_INDEX_LIST;
        item.itemID = static_cast<UINT>(row);
        item.itemAction = ODA_DRAWENTIRE;
        // With no selection LB_GETCURSEL gives -1, which equals no row.
        item.itemState = row == selected ? ODS_SELECTED : 0;
        item.hwndItem = list;
        item.hDC = listDc;
        item.itemData = static_cast<ULONG_PTR>(SendMessageW(list, LB_GETITEMDATA, row, 0));
        view.list.DrawItem(item);
        ++drawn;
    }
    return drawn;
}

// Writes `iterations` only for a valid argument, so the caller's default stands when none is
// given.
bool ReadIterations(int argc, wchar_t** argv, int& iterations) {
    if (argc == 1) {
        return true;
    }
    if (argc != 3 || std::wstring(argv[1]) != L"--iterations") {
        return false;
    }
    wchar_t* end = nullptr;
    const long value = std::wcstol(argv[2], &end, 10);
    // `end` still at the start means no digits were read, and a character left over refuses "10x".
    // wcstol clamps an overflowing number to the limits of long, which the range check then
    // refuses. The lower bound of 1 leaves at least one sample to summarize.
    if (end == argv[2] || *end != L'\0' || value < 1 || value > 1000000) {
        return false;
    }
    iterations = static_cast<int>(value);
    return true;
}

void PrintSummary(const char* what, const std::vector<double>& samples) {
    const Summary summary = Summarize(samples);
    std::printf("  %s: median %.3f ms, worst %.3f ms\n", what, summary.median, summary.worst);
}

}  // namespace

// Exits with 2 for a bad command line, 1 when the set-up fails and 0 after a full run, even if the
// goal was missed.
int wmain(int argc, wchar_t** argv) {
    int iterations = 2000;
    if (!ReadIterations(argc, argv, iterations)) {
        std::printf("usage: tkl_paint_bench [--iterations N]\n");
        return 2;
    }

    BenchFolder folder;
    // The files go to the same folder the state is built on, so they must be written before
    // LoadAll.
    WriteGadgetFiles(ProgramFolders(folder.Path()), TheSystemClock().Now(), kBenchStoreRecords);
    AppState state(ProgramFolders(folder.Path()), TheSystemClock());
    state.countryFlags.Build();
    state.LoadAll();

    CalendarView view(state);
    if (!view.skins.Load() || !view.backBuffer.Create()) {
        std::printf("the gadget's skins or back buffer could not be made\n");
        return 1;
    }
    // Set before the host exists, because its WM_PAINT hands this pointer to PaintFace.
    view.skin = view.skins.Skin(SkinFace::Calendar);
    if (!MakeWindows(view)) {
        std::printf("the host window or the list could not be made\n");
        return 1;
    }
    view.calendar.Setup(view.host, 2, 70, 220, 200, true);
    view.index.Setup(view.host, 8, 276, 220, 250, true);
    view.index.Attach(view.listWindow);
    if (!view.list.Setup(view.listWindow, state.indicatorStore, state.countryFlags,
                         [](int32_t) {})) {
        std::printf("the indicator list could not be set up\n");
        return 1;
    }
    const std::vector<int32_t> today =
        RecordIdsOnDate(state.indicatorStore, state.view.selectedDate);
    // With no release today, time 0 is converted instead, so the conversion is still timed.
    const int64_t firstReleaseToday =
        today.empty() ? 0 : state.indicatorStore.findById(today[0])->releaseTime;
    view.list.Fill(today);
    // LB_SETCURSEL sends no selection notice to the parent, so the shown indicator is set by hand
    // on the next line. The index pane gets its indicator through the state, and the list must be
    // filled before a row can be selected.
    SendMessageW(view.listWindow, LB_SETCURSEL, 0, 0);
    state.view.shownIndicatorId = view.list.SelectedId();
    ShowWindow(view.host, SW_SHOWNOACTIVATE);
    // Paints the host at once; together with the pump, this gets the first display done before
    // timing starts.
    UpdateWindow(view.host);
    PumpMessages();

    // Both DCs are held for the whole loop, so getting and releasing them is in no sample.
    HDC windowDc = GetDC(view.host);
    HDC listDc = GetDC(view.listWindow);
    std::vector<double> faceMs;
    std::vector<double> rowsMs;
    std::vector<double> viewMs;
    std::vector<double> listRepaintMs;
    std::vector<double> localTimeMs;
    int rows = 0;
    // With the default 2000 iterations this makes 2050 passes, of which the first 50 leave no
    // sample.
    for (int i = 0; i < kWarmUpPaints + iterations; ++i) {
        const int64_t start = CounterNow();
        PaintFace(windowDc, view.backBuffer, view.skin, view.Panes());
        // GDI may batch drawing calls; flushing before each clock reading charges them to the step
        // that made them, not to the next one.
        GdiFlush();
        const int64_t faceDone = CounterNow();
        rows = DrawVisibleRows(view, listDc);
        GdiFlush();
        const int64_t rowsDone = CounterNow();
        // The list's own repaint, erasing and asking the host for each row: what the view shows.
        RedrawWindow(view.listWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        // RDW_UPDATENOW has the list painted before RedrawWindow returns, so the whole repaint
        // falls between the two readings.
        GdiFlush();
        const int64_t repaintDone = CounterNow();
        // Every row and the pane's clock convert a release time to local time.
        [[maybe_unused]] const LocalDateTime local = os::UtcToLocal(firstReleaseToday);
        const int64_t localTimeDone = CounterNow();
        PumpMessages();
        if (i >= kWarmUpPaints) {
            faceMs.push_back(MillisecondsBetween(start, faceDone));
            rowsMs.push_back(MillisecondsBetween(faceDone, rowsDone));
            listRepaintMs.push_back(MillisecondsBetween(rowsDone, repaintDone));
            // The rows drawn one by one are left out, since the list's repaint draws them again. A
            // face of 2 ms, rows of 1 ms and a repaint of 1.5 ms count as 3.5 ms.
            viewMs.push_back(faceMs.back() + listRepaintMs.back());
            localTimeMs.push_back(MillisecondsBetween(repaintDone, localTimeDone));
        }
    }
    ReleaseDC(view.listWindow, listDc);
    ReleaseDC(view.host, windowDc);

    std::printf(
        "Calendar view paint under Wine: %zu indicator records, %zu releases today, "
        "%d paints (after %d untimed):\n",
        state.indicatorStore.size(), today.size(), iterations, kWarmUpPaints);
    PrintSummary("PaintFace (skin, calendar and indicator panes, to the window)", faceMs);
    char rowsLabel[96];
    std::snprintf(rowsLabel, sizeof rowsLabel,
                  "list rows drawn one by one into the list's DC (%d rows), for reference", rows);
    PrintSummary(rowsLabel, rowsMs);
    PrintSummary("list repaint by the list box itself (erase and owner draw)", listRepaintMs);
    PrintSummary("one os::UtcToLocal, as each row and the clock make, for reference", localTimeMs);
    // Summarizes the sums of each pass; adding the two medians printed above could give another
    // figure.
    const Summary viewSummary = Summarize(viewMs);
    std::printf(
        "  calendar view paint (PaintFace + the list's repaint): median %.3f ms, worst %.3f ms "
        "(goal < %.0f ms): %s\n",
        viewSummary.median, viewSummary.worst, kPaintGoalMs,
        viewSummary.median < kPaintGoalMs ? "met" : "MISSED");

    // Destroying the window sends it further messages, so this must come while `view` still
    // exists.
    DestroyWindow(view.host);
    return 0;
}
