// The signal pane's header drawn into a memory picture of the gadget with the real fonts: a line
// too wide for the pane is drawn whole in smaller type, or cut and marked, never cut at the edge.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gadget/panes/fitted_line.h"
#include "gadget/panes/gadget_drawing_win.h"
#include "gadget/panes/pane_test_fixture_win.h"
#include "gadget/panes/signal_holder_win.h"
#include "mt4/signal_header.h"
#include "mt4/signal_store.h"
#include "mt4/update_poll.h"

namespace {

// A memory picture of its own, wider than the gadget.
class Picture {
  public:
    Picture(int width, int height) {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        previous_ = SelectObject(dc_, bitmap_);
        RECT all = {0, 0, width, height};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    ~Picture() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    HDC Dc() const { return dc_; }

  private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

class SignalHolderTest : public PaneTestFixture {
  protected:
    // A feed line of the signal feed: number, number, key, sender, symbol, action, side, the
    // three prices, lots, local time.
    void AddSignal(const std::string& sender, const std::string& prices) {
        feeds.signals.AddFeedLines({"1001,1001,1765800000," + sender + ",GBPJPY,N,B," + prices +
                                    ",0.10,2025.12.15 21:00:00,103,5"});
        signals.Setup(gadget, 2, 70, 220, 500, true);
    }

    // The header's type at a size.
    static GadgetFont HeaderFont(int points) {
        return GadgetFont(kGothicFace, points, GadgetFont::kBold, GadgetFont::kAntialiased);
    }

    // Header row `row` of the pane at (2, 70): inside the skin's frame, as high as a line of the
    // header's largest type.
    RECT HeaderRow(int row) const {
        const GadgetFont font = HeaderFont(12);
        HGDIOBJ previous = SelectObject(picture, font.Handle());
        TEXTMETRICW metrics{};
        GetTextMetricsW(picture, &metrics);
        SelectObject(picture, previous);
        return RectOf(18, 106 + 20 * row, 212, metrics.tmHeight);
    }

    FeedState feeds;
    SignalHolder signals{feeds};
};

struct HeaderCase {
    const char* name;
    std::string sender;
    std::string prices;
    int row;
    bool cut;  // too wide even at the smallest size
};

TEST_F(SignalHolderTest, AHeaderLineTooWideIsDrawnSmallerOrCutAndMarked) {
    const std::vector<HeaderCase> cases = {
        // "192.717/192.667/192.117"
        {"three prices in smaller type", "スキャル道場", "192.717,192.667,192.117", 2, false},
        // "GBPJPY　#1001-" and the name
        {"a long sender name cut and marked",
         "ポンド円トレンド倶楽部・ポンド円トレンド倶楽部・ポンド円トレンド倶楽部", "192.717,0,0", 0,
         true},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        feeds.signals = SignalStore();
        AddSignal(c.sender, c.prices);
        Blank();
        signals.Draw(picture);

        // What the line should look like: fitted with the header's type, drawn without a clip.
        const std::string whole = ParseSignalHeader(LatestSignalText(feeds.signals)).lines[c.row];
        const RECT row = HeaderRow(c.row);
        const FittedLine fitted =
            FitLine(whole, row.right - row.left, 12, 7, [&](std::string_view text, int points) {
                return LineWidth(picture, text, HeaderFont(points));
            });
        ASSERT_LT(fitted.points, 12);
        EXPECT_EQ(fitted.text.ends_with(kLineEllipsis), c.cut) << fitted.text;
        Picture expected(kWidth * 3, kHeight);
        DrawLine(expected.Dc(), fitted.text, {row.left, row.top, kWidth * 3, row.bottom},
                 HeaderFont(fitted.points), RGB(255, 255, 255), DT_LEFT | DT_VCENTER);

        // The pane shows that line, and no part of it lies past the frame.
        for (int y = row.top; y < row.bottom; ++y) {
            for (int x = row.left; x < kWidth * 3; ++x) {
                const COLORREF want = GetPixel(expected.Dc(), x, y);
                if (x >= row.right) {
                    ASSERT_EQ(want, RGB(0, 0, 0)) << x << ", " << y;
                } else {
                    ASSERT_EQ(GetPixel(picture, x, y), want) << x << ", " << y;
                }
            }
        }
    }
}

}  // namespace
