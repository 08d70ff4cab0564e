/*
 * Paints one page of news and turns clicks into a new selection or an opened video. Arrange
 * fetches the page's items, measures their titles and stores the resulting boxes in layout_; Draw
 * paints from those boxes, and the mouse methods test against them, so a click is judged by the
 * last arrangement. pointer_ carries the selection and the press from one mouse message to the
 * next. The store and page number are references, so each arrangement sees their current values.
 */
#include "gadget/panes/news_holder_win.h"

#include <shellapi.h>

#include <string>

#include "common/wide_win.h"
#include "news/news_page.h"
#include "news/plain_text.h"

namespace {

constexpr COLORREF kDateColour = RGB(200, 200, 141);
constexpr COLORREF kTitleColour = RGB(255, 255, 255);
constexpr COLORREF kPageBarEdge = RGB(174, 174, 174);
constexpr int kVideoIconId = 187;
RECT ToRect(const PaneBox& box) {
    return {box.left, box.top, box.right, box.bottom};
}

TitleExtent MeasureTitle(HDC dc, const std::string& title, const GadgetFont& font) {
    const std::wstring wide = Widen(title);
    HGDIOBJ previous = SelectObject(dc, font.Handle());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // With DT_CALCRECT nothing is drawn: DrawTextW wraps the text at the width given here and
    // grows the box to fit. It measures with the font selected into dc, which is why the font is
    // put in first and the previous one restored afterwards.
    RECT box = {0, 0, kNewsTextWidth, 0};
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &box,
              kParagraphFormat | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(dc, previous);
    return {box.right - box.left, FittedTitleHeight(box.bottom - box.top, metrics.tmHeight)};
}

}  // namespace

NewsHolder::~NewsHolder() {
    if (videoIcon_ != nullptr) {
        // LoadImageW is called without LR_SHARED, so the icon belongs to this object and has to be
        // destroyed here.
        DestroyIcon(videoIcon_);
    }
}

void NewsHolder::Layout() {
    if (videoIcon_ == nullptr) {
        videoIcon_ =
            static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kVideoIconId),
                                          IMAGE_ICON, kVideoIconSize, kVideoIconSize, 0));
    }
    if (dateFont_.Handle() == nullptr) {
        dateFont_ = GadgetFont(kGothicFace, 9);
        titleFont_ = GadgetFont(kGothicFace, 9);
        selectedTitleFont_ = GadgetFont(kGothicFace, 9, GadgetFont::kBold);
        pageFont_ = GadgetFont(kGothicFace, 9);
        bodyFont_ = GadgetFont(kGothicFace, 9);
    }
    // The icon and fonts are kept once made, but the selection, the press and the boxes start
    // afresh at every call.
    pointer_ = NewsPointer();
    layout_ = NewsLayout();
}

std::vector<const iaNews*> NewsHolder::Arrange(HDC dc) {
    const std::vector<const iaNews*> items = NewsItemsOnPage(d_.news, d_.page);
    // A negative selection would become a huge number here, so the single test against
    // items.size() covers both ends of the range.
    const size_t selected = static_cast<size_t>(pointer_.Selected());
    std::vector<TitleExtent> titles;
    for (size_t i = 0; i < items.size(); ++i) {
        // The selected title is measured in bold, as Draw paints it; measured in the regular font,
        // it could wrap into more lines than its box has room for.
        titles.push_back(
            MeasureTitle(dc, items[i]->title, i == selected ? selectedTitleFont_ : titleFont_));
    }
    const bool video = selected < items.size() && items[selected]->video;
    layout_ = LayOutNews(x_, y_, titles, pointer_.Selected(), video);
    return items;
}

void NewsHolder::Draw(HDC dc) {
    if (!IsVisible()) {
        return;
    }
    const std::vector<const iaNews*> items = Arrange(dc);
    for (size_t shown = 0; shown < layout_.items.size(); ++shown) {
        const NewsItemBoxes& boxes = layout_.items[shown];
        // The boxes can begin part-way down the page: with firstShown at 2, the second box (shown
        // = 1) belongs to items[3].
        const int index = layout_.firstShown + static_cast<int>(shown);
        const iaNews& item = *items[static_cast<size_t>(index)];
        DrawLine(dc, NewsDateLine(item.time), ToRect(boxes.date), dateFont_, kDateColour);
        DrawParagraphs(dc, item.title, ToRect(boxes.title),
                       index == pointer_.Selected() ? selectedTitleFont_ : titleFont_,
                       kTitleColour);
    }
    const size_t selected = static_cast<size_t>(pointer_.Selected());
    if (bodiesAsText_ && selected < items.size()) {
        DrawParagraphs(dc, PlainTextOfHtml(items[selected]->text), ToRect(layout_.browser),
                       bodyFont_, kTitleColour);
    }
    if (layout_.videoIcon && videoIcon_ != nullptr) {
        DrawIconEx(dc, layout_.videoIcon->left, layout_.videoIcon->top, videoIcon_, kVideoIconSize,
                   kVideoIconSize, 0, nullptr, DI_NORMAL);
    }
    DrawPageBar(dc);
}

void NewsHolder::DrawPageBar(HDC dc) const {
    RECT bar = ToRect(kNewsPageBar);
    FillBox(dc, bar, kPageBarEdge);
    InflateRect(&bar, -1, -1);
    FillBox(dc, bar, RGB(0, 0, 0));
    InflateRect(&bar, -2, -2);
    DrawLine(dc, NewsPageIndicator(d_.page, d_.news.Size()), bar, pageFont_, RGB(255, 255, 255),
             DT_CENTER | DT_VCENTER);
}

RECT NewsHolder::BrowserRect() {
    HDC screen = GetDC(nullptr);
    // This also replaces layout_, so hit tests follow the new arrangement before the next paint.
    Arrange(screen);
    ReleaseDC(nullptr, screen);
    return ToRect(layout_.browser);
}

int NewsHolder::TargetUnder(POINT screen) const {
    const POINT inPane = PanePoint(screen);
    // The boxes were laid out from x_ and y_, so the pane's origin is added back: with the pane at
    // (8, 30), the pane point (5, 12) is tested as (13, 42).
    return NewsTargetAt(layout_, x_ + inPane.x, y_ + inPane.y);
}

bool NewsHolder::IsOverActiveArea(POINT screen) {
    return IsVisible() && TargetUnder(screen) != kNoNewsTarget;
}

bool NewsHolder::WantsHandCursor(POINT screen) {
    return IsVisible() && pointer_.ShowsHand(TargetUnder(screen));
}

bool NewsHolder::OnLButtonDown(POINT screen) {
    if (IsVisible()) {
        pointer_.Press(TargetUnder(screen));
    }
    return false;
}

bool NewsHolder::OnLButtonUp(POINT screen) {
    if (!IsVisible()) {
        return false;
    }
    switch (pointer_.Release(TargetUnder(screen))) {
        case NewsRelease::Selected:
            return true;
        case NewsRelease::OpenVideo:
            OpenVideo();
            return false;
        case NewsRelease::Nothing:
            break;
    }
    return false;
}

void NewsHolder::OpenVideo() const {
    // Counts from the newest item of all: with five to a page, page 2 and selection 3 give 13. A
    // negative page would wrap round, so the result is used only after the page is tested below.
    const size_t index =
        static_cast<size_t>(d_.page) * kNewsPerPage + static_cast<size_t>(Selected());
    const iaNews* item = d_.page >= 0 ? d_.news.Newest(index) : nullptr;
    // The store may have changed since the icon was drawn.
    if (item == nullptr || !item->video) {
        return;
    }
    const std::string& site = d_.videoBaseUrl;
    const std::string address = BuildVideoAddress(item->text, site);
    // The address is built from the item's text, and ShellExecuteW can start programs and files as
    // well as web pages, so only an address accepted for the configured site goes on to it.
    if (!IsOpenableVideoAddress(address, site)) {
        return;
    }
    // A failure to open is not reported: there is nothing the user could do about it.
    ShellExecuteW(gadget_, L"open", Widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
