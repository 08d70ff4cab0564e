// The scale the gadget is drawn at. Its skins are bitmaps shown pixel for pixel, made for a screen
// of 96 dots per inch; the text on them keeps that scale on every screen, since text sized for a
// high-resolution screen would outgrow the skin and run into its neighbours.
#pragma once

inline constexpr int kSkinDotsPerInch = 96;

// The character height in pixels, on the skin, of a font of `points`.
int SkinFontPixels(int points);
