// Win32 implementation of platform.h: the calls the screensaver was designed around.
#include "platform/platform.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <iostream>
#include <string>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3native.h>

#include "platform/preview_win32.h"
#include "platform/system_libraries_win32.h"

namespace platform {

// ---------------------------------------------------------------------------
// Embedded resources, from the executable's own module, no language named.

static bool LockedResource(HRSRC found, const unsigned char** data, std::size_t* size) {
    *data = nullptr;
    *size = 0;
    if (found == nullptr) return false;
    HGLOBAL loaded = LoadResource(nullptr, found);
    if (loaded == nullptr) return false;
    *data = static_cast<const unsigned char*>(LockResource(loaded));
    *size = SizeofResource(nullptr, found);
    return *data != nullptr;
}

bool FindResourceBytes(const char* typeName, int id, const unsigned char** data, std::size_t* size) {
    return LockedResource(FindResourceA(nullptr, MAKEINTRESOURCEA(id & 0xFFFF), typeName), data, size);
}

bool FindResourceBytes(ResourceKind kind, int id, const unsigned char** data, std::size_t* size) {
    return LockedResource(FindResourceA(nullptr, MAKEINTRESOURCEA(id & 0xFFFF),
                                        MAKEINTRESOURCEA(static_cast<int>(kind))),
                          data, size);
}

// LoadBitmapA turns the resource into a bitmap compatible with the display;
// GetDIBits then hands its pixels back as 32-bit rows, bottom-up.
bool LoadBitmapPixels(int id, int width, int height, std::vector<unsigned char>& bgra) {
    if (width <= 0 || height <= 0) return false;
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id & 0xFFFF));
    if (bitmap == nullptr) return false;
    HDC screen = GetDC(GetDesktopWindow());

    BITMAPINFO info;
    ZeroMemory(&info, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    GetDIBits(screen, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS);  // fills the header only

    // Ask for exactly the rows and the format the caller's buffer has, so the
    // copy can never run past it whatever the bitmap's own format is.
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = 0;
    bgra.assign(static_cast<std::size_t>(width) * height * 4, 0);
    const int rows = GetDIBits(screen, bitmap, 0, height, bgra.data(), &info, DIB_RGB_COLORS);

    ReleaseDC(GetDesktopWindow(), screen);
    DeleteObject(bitmap);
    return rows > 0;
}

// ---------------------------------------------------------------------------
// Messages.

void ShowMessageBox(const char* text, const char* caption, MessageIcon icon) {
    const UINT style = MB_OK | (icon == MessageIcon::Warning ? MB_ICONWARNING : MB_ICONINFORMATION);
    MessageBoxA(nullptr, text, caption, style);
}

// A debugger (or Wine's +debugstr channel) shows it; nobody else does.
void WriteDeveloperNote(const char* text) {
    OutputDebugStringA(text ? text : "");
    OutputDebugStringA("\n");
}

std::ostream& LoaderProgressReport() { return std::cout; }

// ---------------------------------------------------------------------------
// Process.

bool AcquireSingleInstanceMarker(const char* name) {
    std::wstring wideName(name, name + std::char_traits<char>::length(name));
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, wideName.c_str());
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(event);
        return false;
    }
    return true;  // the handle stays open until the process ends
}

int GetOsVersion() {
    const DWORD version = GetVersion();
    const int major = LOBYTE(LOWORD(version));
    const int minor = HIBYTE(LOWORD(version));
    return major * 10 + minor;
}

void ExitProcess(int code) { std::exit(code); }

// winmm is no KnownDLL: looked up in the system folder on first use, not imported.
static void SetTimerPeriod(const char* function) {
    using TimerPeriodFunction = UINT(WINAPI*)(UINT);
    static const HMODULE winmm = LoadSystemLibrary(L"winmm.dll");
    const auto call = winmm ? reinterpret_cast<TimerPeriodFunction>(
                                  reinterpret_cast<void*>(GetProcAddress(winmm, function)))
                            : nullptr;
    if (call != nullptr) call(1);
}

void UseFineTimer(bool fine) {
    static bool held = false;
    if (fine == held) return;
    SetTimerPeriod(fine ? "timeBeginPeriod" : "timeEndPeriod");
    held = fine;
}

// ---------------------------------------------------------------------------
// The OpenGL library.

// From the system folder, never by bare name: opengl32 is no KnownDLL.
void* OpenGlLibrary() { return reinterpret_cast<void*>(LoadSystemLibrary(L"opengl32.dll")); }

// wglGetProcAddress is looked up as well, so that the executable imports
// nothing from opengl32 at link time; its own reference keeps the library
// loaded for the process.
void* GetContextProcAddress(const char* name) {
    using WglGetProcAddressFunction = PROC(WINAPI*)(LPCSTR);
    static const HMODULE opengl = LoadSystemLibrary(L"opengl32.dll");
    static const auto wglGetProcAddressFunction =
        opengl ? reinterpret_cast<WglGetProcAddressFunction>(
                     reinterpret_cast<void*>(GetProcAddress(opengl, "wglGetProcAddress")))
               : nullptr;
    return wglGetProcAddressFunction ? reinterpret_cast<void*>(wglGetProcAddressFunction(name)) : nullptr;
}

void* GetLibrarySymbol(void* library, const char* name) {
    return library ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name)) : nullptr;
}

void CloseGlLibrary(void* library) {
    if (library) FreeLibrary(static_cast<HMODULE>(library));
}

// ---------------------------------------------------------------------------
// The preview window.

bool GetWindowClientSize(NativeWindow window, int* width, int* height) {
    RECT rect;
    if (!GetClientRect(reinterpret_cast<HWND>(window), &rect)) return false;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return true;
}

bool IsPreviewWindowEnabled(NativeWindow window) { return Win32KeepPreviewShown(reinterpret_cast<HWND>(window)); }

GLFWwindow* AttachPreviewWindow(NativeWindow window) { return Win32AttachWindow(reinterpret_cast<HWND>(window)); }

// ---------------------------------------------------------------------------
// Monitors.

static BOOL CALLBACK AddMonitorRect(HMONITOR, HDC, LPRECT rect, LPARAM list) {
    reinterpret_cast<std::vector<RECT>*>(list)->push_back(*rect);
    return TRUE;
}

// GLFW's hidden helper window of this thread (class "GLFW30", title "GLFW
// message window"): on WM_DISPLAYCHANGE it reads the monitors again and
// calls the monitor callback for each that came or went.
static BOOL CALLBACK FindGlfwHelper(HWND window, LPARAM found) {
    wchar_t className[16] = {0};
    wchar_t title[32] = {0};
    GetClassNameW(window, className, 16);
    GetWindowTextW(window, title, 32);
    if (std::wcscmp(className, L"GLFW30") == 0 && std::wcscmp(title, L"GLFW message window") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// GLFW names a monitor by its adapter's device name; GetMonitorInfo names
// each HMONITOR by the same.
struct MonitorSearch {
    const wchar_t* device;
    RECT area;
    bool found;
};

static BOOL CALLBACK MatchMonitorDevice(HMONITOR handle, HDC, LPRECT, LPARAM data) {
    MonitorSearch* search = reinterpret_cast<MonitorSearch*>(data);
    MONITORINFOEXW info;
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(handle, &info) || std::wcscmp(info.szDevice, search->device) != 0) return TRUE;
    search->area = info.rcMonitor;
    search->found = true;
    return FALSE;
}

bool MonitorArea(GLFWmonitor* monitor, int* x, int* y, int* width, int* height) {
    const char* adapter = glfwGetWin32Adapter(monitor);
    if (adapter == nullptr) return false;
    wchar_t device[CCHDEVICENAME] = {0};
    if (MultiByteToWideChar(CP_UTF8, 0, adapter, -1, device, CCHDEVICENAME) == 0) return false;
    MonitorSearch search = {device, {}, false};
    EnumDisplayMonitors(nullptr, nullptr, MatchMonitorDevice, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return false;
    *x = search.area.left;
    *y = search.area.top;
    *width = search.area.right - search.area.left;
    *height = search.area.bottom - search.area.top;
    return true;
}

bool NoticeMonitorChanges() {
    static ULONGLONG lastLook = 0;
    static std::vector<RECT> seen;
    static bool first = true;
    const ULONGLONG now = GetTickCount64();
    if (!first && now - lastLook < 1000) return false;
    lastLook = now;

    std::vector<RECT> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitorRect, reinterpret_cast<LPARAM>(&monitors));
    const bool changed = !first && (monitors.size() != seen.size() ||
                                    !std::equal(monitors.begin(), monitors.end(), seen.begin(),
                                                [](const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }));
    first = false;
    seen.swap(monitors);
    if (!changed) return false;

    HWND helper = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindGlfwHelper, reinterpret_cast<LPARAM>(&helper));
    if (helper != nullptr) SendMessageW(helper, WM_DISPLAYCHANGE, 0, 0);
    return true;
}

// ---------------------------------------------------------------------------
// What is seen of a window: Windows does not tell a window that others
// cover it (an iconified one reports 0 x 0, which the main loop sees).

bool WindowIsObscured(GLFWwindow*) { return false; }

// ---------------------------------------------------------------------------
// The input focus.

// Windows' own screensaver library ends a saver on WM_ACTIVATEAPP: whichever
// window of ours was active, the activation went to another process. Wine
// hands it to the desktop window when an X window of another program takes
// the focus.
bool FocusIsWithAnotherProgram(const std::vector<GLFWwindow*>&) {
    HWND foreground = GetForegroundWindow();
    if (foreground == nullptr) return true;
    DWORD process = 0;
    GetWindowThreadProcessId(foreground, &process);
    return process != GetCurrentProcessId();
}

// ---------------------------------------------------------------------------
// The desktop.

bool OpenUrl(const char* url) {
    const HINSTANCE result = ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace platform
