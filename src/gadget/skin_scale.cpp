/*
 * Turns points into skin pixels: 11 points give (1056 + 36) / 72 = 15.
 */
#include "gadget/skin_scale.h"

int SkinFontPixels(int points) {
    constexpr int kPointsPerInch = 72;
    return (points * kSkinDotsPerInch + kPointsPerInch / 2) / kPointsPerInch;  // to the nearest
}
