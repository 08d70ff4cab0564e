// Fonts and text for the panes: the named family when the system has it (or maps it), else the
// first installed of a few common ones, so a machine without the Japanese fonts still shows
// readable text.
#pragma once

#include <windows.h>

#include <string_view>

inline constexpr std::string_view kGothicFace = "ＭＳ Ｐゴシック";
inline constexpr std::string_view kMinchoFace = "ＭＳ 明朝";
inline constexpr std::string_view kTimesFace = "Times New Roman";

class GadgetFont {
  public:
    enum Weight { kRegular, kBold };
    enum Smoothing { kSystemDefault, kAntialiased };

    GadgetFont() = default;
    GadgetFont(std::string_view face, int points, Weight weight = kRegular,
               Smoothing smoothing = kSystemDefault);
    ~GadgetFont();
    GadgetFont(const GadgetFont&) = delete;
    GadgetFont& operator=(const GadgetFont&) = delete;
    GadgetFont(GadgetFont&& other) noexcept : font_(other.font_) { other.font_ = nullptr; }
    GadgetFont& operator=(GadgetFont&& other) noexcept;

    HFONT Handle() const { return font_; }

  private:
    HFONT font_ = nullptr;
};

// The largest size from `maxPoints` down to `minPoints` at which `sample` is drawn no wider than
// `width`: the layout was made for the Japanese system fonts, and a substitute font with wider
// glyphs would otherwise run into its neighbour.
GadgetFont FittingFont(std::string_view face, int maxPoints, int minPoints, std::string_view sample,
                       int width, GadgetFont::Weight weight = GadgetFont::kRegular);

// The family to ask for: `face` when installed or mapped, else a fallback (UTF-16).
std::wstring AvailableFamily(std::string_view face);

// A rectangle from its top-left corner and size.
inline RECT RectOf(int x, int y, int width, int height) {
    return {x, y, x + width, y + height};
}

// One line of code page 932 text in `rect`, clipped to it, transparent background.
// `format` takes DT_LEFT, DT_CENTER or DT_RIGHT.
void DrawLine(HDC dc, std::string_view text, const RECT& rect, const GadgetFont& font,
              COLORREF colour, UINT format = DT_LEFT);

// How paragraphs wrap: between words and, having no spaces, between Japanese characters; a word
// wider than the line is broken too, and a last line that would be cut in half is left out.
inline constexpr UINT kParagraphFormat = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL;

// A solid rectangle.
void FillBox(HDC dc, const RECT& rect, COLORREF colour);

// Code page 932 text of several lines, wrapped to the width of `rect` and cut off at its bottom.
void DrawParagraphs(HDC dc, std::string_view text, const RECT& rect, const GadgetFont& font,
                    COLORREF colour);

// The drawn width of a line.
int LineWidth(HDC dc, std::string_view text, const GadgetFont& font);
