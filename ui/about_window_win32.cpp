// The About window in plain Win32: one registered class, two static controls,
// one push button, the picture painted in WM_PAINT and a standard message loop.
#include "ui/about_window.h"

#include <windows.h>

#include "platform/platform.h"
#include "ui/about_layout.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// Shared between the constructor and the window procedure.
HWND g_aboutWindow = nullptr;
HWND g_aboutTextLabel = nullptr;
HWND g_titleLabel = nullptr;
HWND g_visitButton = nullptr;
HBITMAP g_aboutBitmap = nullptr;
HBRUSH g_aboutBrush = nullptr;  // made on the first message, kept for the life of the process

LRESULT CALLBACK AboutWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The DPI the window is laid out for, and the fonts made for it. The manifest
// makes the process per-monitor DPI aware, so Windows scales nothing of ours:
// the window follows its monitor's DPI itself (WM_DPICHANGED when it moves).
struct AboutScale {
    int dpi = about::kLayoutDpi;
    HFONT textFont = nullptr;
    HFONT titleFont = nullptr;
};
static AboutScale g_aboutScale;

static COLORREF ToColorRef(const about::Rgb& colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

static HFONT CreateArialFont(int height, int width, int weight, bool underline) {
    return CreateFontA(height, width, 0, 0, weight, FALSE, underline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_OUTLINE_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, VARIABLE_PITCH, "Arial");
}

// The DPI of the monitor the window is on: GetDpiForWindow where Windows has
// it (10 version 1607 and later), else the system's DPI.
static int WindowDpi(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    int dpi = getDpiForWindow != nullptr ? static_cast<int>(getDpiForWindow(window)) : 0;
    if (dpi <= 0) {
        HDC screen = GetDC(nullptr);
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : about::kLayoutDpi;
}

// The two fonts at the given DPI; the ones they replace are deleted.
static void MakeFonts(int dpi) {
    HFONT oldText = g_aboutScale.textFont;
    HFONT oldTitle = g_aboutScale.titleFont;
    g_aboutScale.textFont =
        CreateArialFont(about::ScaleForDpi(16, dpi), about::ScaleForDpi(6, dpi), FW_NORMAL, false);
    g_aboutScale.titleFont =
        CreateArialFont(about::ScaleForDpi(18, dpi), about::ScaleForDpi(8, dpi), FW_BOLD, true);
    if (oldText != nullptr) DeleteObject(oldText);
    if (oldTitle != nullptr) DeleteObject(oldTitle);
}

static HWND CreateControl(const char* className, const char* text, DWORD style, const about::Box& box, int id,
                          HINSTANCE instance, HFONT font) {
    const about::Box scaled = about::ScaleForDpi(box, g_aboutScale.dpi);
    HWND control = CreateWindowExA(0, className, text, style, scaled.x, scaled.y, scaled.width, scaled.height,
                                   g_aboutWindow, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                                   nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return control;
}

static void PlaceControl(HWND control, const about::Box& box, HFONT font) {
    const about::Box scaled = about::ScaleForDpi(box, g_aboutScale.dpi);
    SetWindowPos(control, nullptr, scaled.x, scaled.y, scaled.width, scaled.height, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// The system's information icon at 16 x 16: icon 104 of user32.dll. Where
// user32.dll numbers its icons otherwise (Wine's has no icon 104), the same
// icon comes from the system's own images (32516 is OIC_INFORMATION).
static HICON LoadInformationIcon() {
    const UINT size = 16;
    HANDLE icon = LoadImageA(GetModuleHandleA("user32.dll"), MAKEINTRESOURCEA(104), IMAGE_ICON, size, size, LR_SHARED);
    if (icon == nullptr) icon = LoadImageA(nullptr, MAKEINTRESOURCEA(32516), IMAGE_ICON, size, size, LR_SHARED);
    return static_cast<HICON>(icon);
}

static void RegisterWindowClass(const char* className, HINSTANCE instance) {
    HICON icon = LoadInformationIcon();

    WNDCLASSA windowClass;
    ZeroMemory(&windowClass, sizeof(windowClass));
    windowClass.style = 0;
    windowClass.lpfnWndProc = AboutWndProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = className;
    if (!RegisterClassA(&windowClass)) platform::ShowMessage(platform::Message::AboutClassFailed);
}

// The primary screen's size in pixels; the manifest's DPI awareness makes
// them physical pixels.
static void ReadScreenSize(int* width, int* height) {
    HDC screen = GetDC(nullptr);
    *width = GetDeviceCaps(screen, HORZRES);
    *height = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
}

static void CreateControls(const CAboutWindow& about, HINSTANCE instance) {
    MakeFonts(g_aboutScale.dpi);
    HFONT textFont = g_aboutScale.textFont;
    HFONT titleFont = g_aboutScale.titleFont;

    // The statics use the module stored with the main window, the button the one we were given.
    HINSTANCE windowInstance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(g_aboutWindow, GWLP_HINSTANCE));
    const DWORD staticStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    g_aboutTextLabel = CreateControl("static", about.aboutText, staticStyle, about::kNoticeBox, about::kNoticeId,
                                     windowInstance, textFont);
    g_titleLabel = CreateControl("static", about.productTitle, staticStyle, about::kTitleBox, about::kTitleId,
                                 windowInstance, titleFont);
    g_visitButton = CreateControl("BUTTON", about.buttonText, WS_CHILD | WS_VISIBLE, about::kButtonBox,
                                  about::kButtonId, instance, textFont);
}

static void RunMessageLoop() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The window at its size for its monitor's DPI, centred on the primary screen.
// It is made at the 96-DPI size first: only a window can tell its monitor's DPI.
static void FitWindowToItsDpi(int screenWidth, int screenHeight) {
    g_aboutScale.dpi = WindowDpi(g_aboutWindow);
    if (g_aboutScale.dpi == about::kLayoutDpi) return;
    int x = 0, y = 0;
    about::CentredWindowPosition(screenWidth, screenHeight, &x, &y, g_aboutScale.dpi);
    SetWindowPos(g_aboutWindow, nullptr, x, y, about::ScaleForDpi(about::kWindowWidth, g_aboutScale.dpi),
                 about::ScaleForDpi(about::kWindowHeight, g_aboutScale.dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

CAboutWindow::CAboutWindow(platform::ModuleInstance moduleInstance, int showCommand) {
    HINSTANCE instance = static_cast<HINSTANCE>(moduleInstance);
    RegisterWindowClass(windowClassName, instance);

    int screenWidth = 0, screenHeight = 0, x = 0, y = 0;
    ReadScreenSize(&screenWidth, &screenHeight);
    about::CentredWindowPosition(screenWidth, screenHeight, &x, &y);

    g_aboutWindow = CreateWindowExA(0, windowClassName, title, WS_SYSMENU, x, y, about::kWindowWidth,
                                    about::kWindowHeight, nullptr, nullptr, instance, nullptr);
    if (g_aboutWindow == nullptr) {
        platform::ShowMessage(platform::Message::AboutWindowFailed);
        return;  // no window would ever post WM_QUIT: configure mode ends here
    }
    FitWindowToItsDpi(screenWidth, screenHeight);

    g_aboutBitmap = static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(about::kPictureId), IMAGE_BITMAP, 0, 0, LR_SHARED));
    CreateControls(*this, instance);

    ShowWindow(g_aboutWindow, showCommand);
    UpdateWindow(g_aboutWindow);
    RunMessageLoop();
}

// ---------------------------------------------------------------------------
// The window procedure: one small handler per message.

// Light green over the whole client area, then the picture at its own size.
static void Paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    SetBkColor(dc, ToColorRef(about::kBackgroundColour));
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &client, "", 0, nullptr);

    // Without the picture (a missing resource) there is nothing to copy and no size to read.
    // At 96 DPI it is copied pixel for pixel, at any other DPI scaled as the layout is.
    BITMAP picture;
    if (g_aboutBitmap != nullptr && GetObjectA(g_aboutBitmap, sizeof(picture), &picture) != 0) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, g_aboutBitmap);
        const int dpi = g_aboutScale.dpi;
        const int x = about::ScaleForDpi(about::kPictureX, dpi), y = about::ScaleForDpi(about::kPictureY, dpi);
        if (dpi == about::kLayoutDpi) {
            BitBlt(dc, x, y, picture.bmWidth, picture.bmHeight, memory, 0, 0, SRCCOPY);
        } else {
            SetStretchBltMode(dc, HALFTONE);
            SetBrushOrgEx(dc, 0, 0, nullptr);
            StretchBlt(dc, x, y, about::ScaleForDpi(picture.bmWidth, dpi), about::ScaleForDpi(picture.bmHeight, dpi),
                       memory, 0, 0, picture.bmWidth, picture.bmHeight, SRCCOPY);
        }
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    EndPaint(window, &paint);
}

// The statics draw their text in our colours on the window's light green.
static LRESULT ColourStatic(HDC dc, HWND control) {
    SetTextColor(dc, ToColorRef(control == g_titleLabel ? about::kTitleColour : about::kNoticeColour));
    SetBkColor(dc, ToColorRef(about::kBackgroundColour));
    return reinterpret_cast<LRESULT>(g_aboutBrush);
}

// The window moved to a monitor of another DPI: take the size and place
// Windows suggests, and lay out the controls, the fonts and the picture anew.
static void FollowDpi(HWND window, int dpi, const RECT& suggested) {
    g_aboutScale.dpi = dpi;
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    MakeFonts(dpi);
    PlaceControl(g_aboutTextLabel, about::kNoticeBox, g_aboutScale.textFont);
    PlaceControl(g_titleLabel, about::kTitleBox, g_aboutScale.titleFont);
    PlaceControl(g_visitButton, about::kButtonBox, g_aboutScale.textFont);
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT CALLBACK AboutWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_aboutBrush == nullptr) g_aboutBrush = CreateSolidBrush(ToColorRef(about::kBackgroundColour));

    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_CTLCOLORSTATIC:
        return ColourStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_COMMAND:
        // Control id 10 with notification code 0: a click on "Visit website". The window stays open.
        if (wParam == static_cast<WPARAM>(about::kButtonId)) platform::OpenUrl(about::kWebsiteUrl);
        return 0;
    case WM_DPICHANGED:
        FollowDpi(window, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        DeleteObject(g_aboutBitmap);
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
