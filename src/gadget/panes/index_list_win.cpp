/*
 * Fills, paints and handles clicks in an owner-drawn list box whose rows carry only an id. Setup
 * comes first: it prepares the pictures and fonts, subclasses the list box and adds the first row,
 * and the other methods rely on the store_ and Handle() it sets. Fill swaps the rows, DrawItem
 * turns each row's id back into a record to paint, and HandleMessage turns a press and release on
 * one row into a call of alertToggled_.
 */
#include "gadget/panes/index_list_win.h"

#include <windowsx.h>

#include <cstdio>

#include "common/os.h"
#include "common/text.h"

namespace {

constexpr int kBackgroundTile = 142;
constexpr int kCheckBoxes = 143;
constexpr int kBackgroundWidth = 300;
constexpr int kBackgroundHeight = 200;
constexpr int kTimeWidth = 33;  // up to the flag
constexpr int kFlagWidth = 21;
constexpr int kFlagHeight = 15;
constexpr int kCountryCount = 16;
constexpr COLORREF kNameColour = RGB(255, 255, 255);
constexpr COLORREF kHighlightColour = RGB(255, 0, 0);
constexpr COLORREF kSelectedBox = RGB(239, 239, 239);
constexpr COLORREF kSelectedNameColour = RGB(0, 0, 0);

}  // namespace

bool CIndexList2::Setup(HWND list, const IndicatorStore& store, const CountryFlagTable& flags,
                        std::function<void(int32_t)> alertToggled) {
    store_ = &store;
    alertToggled_ = std::move(alertToggled);
    // The pictures and fonts are made before Attach, because from then on HandleMessage can be
    // asked to erase with background_. Fill has to follow Attach, as it sends its messages to
    // Handle().
    MakeBackground();
    checkBoxes_.Load(kCheckBoxes);
    for (int country = 0; country < kCountryCount; ++country) {
        SkinImage flag;
        // Bitmap 0 stands for no flag. Such a country, or one whose bitmap fails to load, gets no
        // entry in flags_, and DrawItem then draws no flag for it.
        if (const int bitmap = flags.BitmapFor(country); bitmap != 0 && flag.Load(bitmap)) {
            flags_.emplace(country, std::move(flag));
        }
    }
    font_ = GadgetFont(kGothicFace, 10);
    // The sample text is fitted to 33 pixels because DrawItem starts the time at 28, so it ends at
    // 61, just before the flag at 62.
    timeFont_ = FittingFont(kGothicFace, 10, 7, "00:00", kTimeWidth);
    if (!Attach(list)) {
        return false;
    }
    Fill({});
    return true;
}

void CIndexList2::MakeBackground() {
    SkinImage tile;
    if (!tile.Load(kBackgroundTile) || !background_.Create(kBackgroundWidth, kBackgroundHeight)) {
        return;
    }
    for (int y = 0; y < kBackgroundHeight; y += tile.Height()) {
        for (int x = 0; x < kBackgroundWidth; x += tile.Width()) {
            tile.DrawTo(background_.Dc(), x, y);
        }
    }
}

void CIndexList2::Fill(const std::vector<int32_t>& ids) {
    HWND list = Handle();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    if (ids.empty()) {
        SendMessageW(list, LB_ADDSTRING, 0, 0);  // no record has id 0
    }
    for (const int32_t id : ids) {
        // This relies on an owner-drawn list box that keeps no strings: the value passed as the
        // string becomes the row's item data. A negative id is sign-extended here and restored by
        // the cast in IdOf.
        SendMessageW(list, LB_ADDSTRING, 0, static_cast<LPARAM>(id));
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

std::optional<int32_t> CIndexList2::IdOf(ULONG_PTR itemData) {
    if (itemData == 0) {
        return std::nullopt;
    }
    return static_cast<int32_t>(itemData);
}

std::optional<int32_t> CIndexList2::SelectedId() const {
    const LRESULT selected = SendMessageW(Handle(), LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR) {
        return std::nullopt;
    }
    // Not compared with LB_ERR: a row's data can be the id -1.
    return IdOf(static_cast<ULONG_PTR>(SendMessageW(Handle(), LB_GETITEMDATA, selected, 0)));
}

void CIndexList2::DrawItem(const DRAWITEMSTRUCT& item) const {
    if (item.itemID == static_cast<UINT>(-1)) {
        return;
    }
    HDC dc = item.hDC;
    const RECT& box = item.rcItem;
    const int x = box.left;
    const int y = box.top;
    background_.DrawTo(dc, x, y, x, y, box.right - box.left, box.bottom - box.top);
    const std::optional<int32_t> id = IdOf(item.itemData);
    const IndicatorRecord* record = id ? store_->findById(*id) : nullptr;
    if (record == nullptr) {
        return;  // the empty-day row, or a release the store no longer holds
    }
    const int boxHeight = checkBoxes_.Height() / 2;
    checkBoxes_.DrawTo(dc, x + 4, y + 3, 0, record->alertOn ? boxHeight : 0, 0, boxHeight);

    const LocalDateTime local = os::UtcToLocal(record->releaseTime);
    char time[8];
    // The remainders stay within -99 to 99, so even the longest result, "-99:-99", fits the 8
    // bytes with its terminator.
    std::snprintf(time, sizeof time, "%02d:%02d", local.hour % 100, local.minute % 100);
    DrawLine(dc, time, RectOf(x + 28, y + 4, kTimeWidth, kItemHeight - 4), timeFont_, kNameColour);

    if (const auto flag = flags_.find(record->country); flag != flags_.end()) {
        flag->second.DrawTo(dc, x + 62, y + 3, 0, 0, kFlagWidth, kFlagHeight);
    }

    RECT client;
    GetClientRect(Handle(), &client);
    COLORREF colour = record->highlight != 0 ? kHighlightColour : kNameColour;
    if (item.itemState & ODS_SELECTED) {
        const RECT selection = {x + 62, y + 4, client.right - 4, box.bottom - 6};
        FillBox(dc, selection, kSelectedBox);
        colour = kSelectedNameColour;
    }
    DrawName(dc, record->name.str(), x, y, client.right, colour);
}

void CIndexList2::DrawName(HDC dc, const std::string& name, int x, int y, int listWidth,
                           COLORREF colour) const {
    // The name starts at 88 and may use 12 pixels less than its box, which leaves a right margin:
    // in a list 220 wide with x at 0, it is shortened to 120 pixels inside a box of 132.
    const int available = listWidth - x - 100;
    const std::string shown = text::ShortenToWidth(
        name, available, [&](std::string_view t) { return LineWidth(dc, t, font_); });
    DrawLine(dc, shown, RectOf(x + 88, y + 4, listWidth - x - 88, kItemHeight - 4), font_, colour);
}

int CIndexList2::ItemAt(LPARAM point) const {
    const LRESULT hit = SendMessageW(Handle(), LB_ITEMFROMPOINT, 0, point);
    // The low word names the nearest row even for a point off the list, so the high word has to be
    // tested first.
    return HIWORD(hit) != 0 ? -1 : LOWORD(hit);
}

LRESULT CIndexList2::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(Handle(), &client);
            background_.DrawTo(reinterpret_cast<HDC>(wParam), 0, 0, 0, 0, client.right,
                               client.bottom);
            return TRUE;
        }
        case WM_LBUTTONDOWN:
            // The press is noted before the default handling moves the selection to the row under
            // it, so pressing the check box of an unselected row can already lead to a switch.
            if (GET_X_LPARAM(lParam) < kCheckColumnWidth) {
                pressedItem_ = ItemAt(lParam);
            }
            break;
        case WM_LBUTTONUP: {
            const LRESULT selected = SendMessageW(Handle(), LB_GETCURSEL, 0, 0);
            // The row selected at release must be the row that was pressed, so dragging on to
            // another row cancels the switch. No selection (LB_ERR) and no press are both -1,
            // hence the separate first test.
            if (selected != LB_ERR && selected == pressedItem_) {
                if (const std::optional<int32_t> id = SelectedId()) {
                    alertToggled_(*id);
                    InvalidateRect(Handle(), nullptr, FALSE);
                }
            }
            pressedItem_ = -1;
            break;
        }
        default:
            break;
    }
    return DefaultHandling(message, wParam, lParam);
}
