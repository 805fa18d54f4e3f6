/*
 * Turns the 96-DPI layout lengths into pixels for a given DPI, and places the window centred on a
 * screen using those scaled sizes.
 */
#include "ui/about_layout.h"

#include <cmath>

namespace about {

int ScaleForDpi(int length, int dpi) {
    // The product is taken in double, so 15 at 144 DPI gives 22.5 and lround makes it 23.
    return static_cast<int>(std::lround(static_cast<double>(length) * dpi / kLayoutDpi));
}

Box ScaleForDpi(const Box& box, int dpi) {
    return {ScaleForDpi(box.x, dpi), ScaleForDpi(box.y, dpi), ScaleForDpi(box.width, dpi),
            ScaleForDpi(box.height, dpi)};
}

void CentredWindowPosition(int screenWidth, int screenHeight, int* x, int* y, int dpi) {
    *x = static_cast<int>((screenWidth - ScaleForDpi(kWindowWidth, dpi)) * 0.5);
    *y = static_cast<int>((screenHeight - ScaleForDpi(kWindowHeight, dpi)) * 0.5);
}

}  // namespace about
