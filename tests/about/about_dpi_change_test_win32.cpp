// The About window's answer to WM_DPICHANGED, in one process. Wine gives
// every monitor the same DPI, so the message never comes by itself there: a
// second thread sends it as Windows does when the window moves to a monitor
// of another DPI (the new DPI and the rectangle Windows suggests), then reads
// the window, its controls and their fonts, and closes the window.
//
// Output: "ok NAME" or "not ok NAME: DETAIL" per check, then "done FAILURES".
// Exit code: 0 when every check passed, 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>

#include "ui/about_layout.h"
#include "ui/about_window.h"
#include "tests/support/check_lines.h"

namespace {

using check_lines::Check;

std::string Describe(const RECT& rect) {
    char text[96];
    std::snprintf(text, sizeof(text), "(%ld, %ld, %ld x %ld)", rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top);
    return text;
}

bool Same(const RECT& rect, const about::Box& box) {
    return rect.left == box.x && rect.top == box.y && rect.right - rect.left == box.width &&
           rect.bottom - rect.top == box.height;
}

// A child's rectangle in its parent's client area.
RECT ChildRect(HWND parent, HWND child) {
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The static control whose text is `wanted`, or starts with it when `whole` is false.
HWND FindStatic(HWND window, const char* wanted, bool whole) {
    for (HWND child = FindWindowExA(window, nullptr, "Static", nullptr); child != nullptr;
         child = FindWindowExA(window, child, "Static", nullptr)) {
        char text[256] = {0};
        GetWindowTextA(child, text, sizeof(text));
        const std::string found(text);
        if (whole ? found == wanted : found.rfind(wanted, 0) == 0) return child;
    }
    return nullptr;
}

void CheckControl(HWND window, HWND control, const char* name, const about::Box& box, int fontHeight, int fontWidth,
                  int dpi) {
    const std::string at = std::string(name) + " at " + std::to_string(dpi) + " DPI";
    const about::Box scaled = about::ScaleForDpi(box, dpi);
    const RECT rect = ChildRect(window, control);
    Check(at + ": place", Same(rect, scaled), Describe(rect));
    LOGFONTA font = {};
    HFONT handle = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    const bool read = handle != nullptr && GetObjectA(handle, sizeof(font), &font) != 0;
    Check(at + ": font", read && font.lfHeight == about::ScaleForDpi(fontHeight, dpi) &&
                             font.lfWidth == about::ScaleForDpi(fontWidth, dpi),
          read ? std::to_string(font.lfHeight) + " x " + std::to_string(font.lfWidth) : "no font");
}

void MoveToDpi(HWND window, int dpi) {
    RECT before;
    GetWindowRect(window, &before);
    RECT suggested = {before.left, before.top, before.left + about::ScaleForDpi(about::kWindowWidth, dpi),
                      before.top + about::ScaleForDpi(about::kWindowHeight, dpi)};
    SendMessageA(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));

    RECT after;
    GetWindowRect(window, &after);
    Check("window at " + std::to_string(dpi) + " DPI", EqualRect(&after, &suggested) != 0,
          Describe(after) + " instead of " + Describe(suggested));
    CheckControl(window, FindWindowExA(window, nullptr, "Button", nullptr), "button", about::kButtonBox, 16, 6, dpi);
    CheckControl(window, FindStatic(window, "Corvelle Screensaver", true), "title", about::kTitleBox, 18, 8, dpi);
    CheckControl(window, FindStatic(window, "Corvelle Screensaver is", false), "notice", about::kNoticeBox, 16, 6, dpi);
}

void Drive() {
    HWND window = nullptr;
    for (int i = 0; i < 600 && window == nullptr; ++i) {
        window = FindWindowA("KestrovaWindowClass", "About");
        if (window == nullptr) Sleep(100);
    }
    Check("the About window opened", window != nullptr);
    if (window == nullptr) return;
    for (int dpi : {144, 120, 96}) MoveToDpi(window, dpi);
    PostMessageA(window, WM_CLOSE, 0, 0);
}

}  // namespace

int main() {
    std::thread driver(Drive);
    CAboutWindow about(GetModuleHandleA(nullptr), SW_SHOWNORMAL);  // returns once the window has closed
    driver.join();
    return check_lines::Done();
}
