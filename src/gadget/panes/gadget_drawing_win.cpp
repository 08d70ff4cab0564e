/*
 * Makes fonts from families the system really has and uses them to draw and measure text. A face
 * name goes through AvailableFamily, which remembers each answer, and the resulting GadgetFont
 * owns its GDI font. The drawing and measuring functions convert the text to UTF-16, select the
 * font for the one call and put the previous one back.
 */
#include "gadget/panes/gadget_drawing_win.h"

#include <array>
#include <functional>
#include <map>
#include <string>

#include "common/wide_win.h"
#include "gadget/skin/skin_packed.h"

namespace {

constexpr std::array<const wchar_t*, 5> kFallbackFamilies = {L"IPAPGothic", L"MS UI Gothic",
                                                             L"Meiryo", L"Tahoma", L"Arial"};

// Called for a matching font, with the address of the bool in FamilyExists as its last argument.
int CALLBACK NoteFamilyFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration, since one match settles the question.
    return 0;
}

bool FamilyExists(const std::wstring& family) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // copy() writes no terminator; the zeroed structure supplies it, as one character less than
    // the field holds is copied.
    family.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, &NoteFamilyFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

std::wstring FindAvailableFamily(std::string_view face) {
    const std::wstring named = Widen(face);
    if (FamilyExists(named)) {
        return named;
    }
    for (const wchar_t* family : kFallbackFamilies) {
        if (FamilyExists(family)) {
            return family;
        }
    }
    return L"";  // the font mapper's own choice for a Swiss family
}

}  // namespace

std::wstring AvailableFamily(std::string_view face) {
    // Asking the system for a family is slow and the panes ask for the same few many times.
    static std::map<std::string, std::wstring, std::less<>> known;
    if (const auto found = known.find(face); found != known.end()) {
        return found->second;
    }
    // Fallback answers are stored too, so a missing family is searched for only once. A font
    // installed while the program runs is not noticed for a face already asked for.
    return known.emplace(std::string(face), FindAvailableFamily(face)).first->second;
}

GadgetFont::GadgetFont(std::string_view face, int points, Weight weight, Smoothing smoothing) {
    LOGFONTW font{};
    font.lfHeight = -SkinFontPixels(points);  // negative: the characters' height, not the cell's
    font.lfWeight = weight == kBold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = smoothing == kAntialiased ? ANTIALIASED_QUALITY : DEFAULT_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    AvailableFamily(face).copy(font.lfFaceName, LF_FACESIZE - 1);
    font_ = CreateFontIndirectW(&font);
}

GadgetFont::~GadgetFont() {
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
}

// Frees the font held so far, then takes the other's and leaves that one empty, so a single object
// deletes each font. Without the self check, moving an object onto itself would delete its own
// font.
GadgetFont& GadgetFont::operator=(GadgetFont&& other) noexcept {
    if (this != &other) {
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
        font_ = other.font_;
        other.font_ = nullptr;
    }
    return *this;
}

namespace {

void DrawText932(HDC dc, std::string_view text, const RECT& rect, const GadgetFont& font,
                 COLORREF colour, UINT format) {
    const std::wstring wide = Widen(text);
    HGDIOBJ previous = SelectObject(dc, font.Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT box = rect;
    // DT_NOPREFIX keeps an "&" in the text visible instead of underlining the next character.
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &box, format | DT_NOPREFIX);
    // Takes the font out of the device context again, so its owner can delete it later.
    SelectObject(dc, previous);
}

}  // namespace

void DrawLine(HDC dc, std::string_view text, const RECT& rect, const GadgetFont& font,
              COLORREF colour, UINT format) {
    DrawText932(dc, text, rect, font, colour, format | DT_SINGLELINE);
}

void DrawParagraphs(HDC dc, std::string_view text, const RECT& rect, const GadgetFont& font,
                    COLORREF colour) {
    DrawText932(dc, text, rect, font, colour, kParagraphFormat);
}

void FillBox(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    // FillRect leaves out the right and bottom edges, so a box from 10 to 13 is 3 pixels wide.
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

int LineWidth(HDC dc, std::string_view text, const GadgetFont& font) {
    const std::wstring wide = Widen(text);
    HGDIOBJ previous = SelectObject(dc, font.Handle());
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, previous);
    return size.cx;
}

// Steps down one point while the sample is too wide. From 9 to 7, size 9 is measured, then 8 if
// needed; 7 is returned without being measured, even if the sample is still too wide.
GadgetFont FittingFont(std::string_view face, int maxPoints, int minPoints, std::string_view sample,
                       int width, GadgetFont::Weight weight) {
    HDC screen = GetDC(nullptr);
    GadgetFont font(face, maxPoints, weight);
    for (int points = maxPoints - 1; points >= minPoints && LineWidth(screen, sample, font) > width;
         --points) {
        font = GadgetFont(face, points, weight);
    }
    ReleaseDC(nullptr, screen);
    return font;
}
