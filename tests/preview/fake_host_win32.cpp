// A stand-in for the Windows screensaver host: a window with a child preview
// window, whose handle it passes to the program it starts, as the host passes
// it to a screensaver with "/p". The program runs in a process of its own, as
// under the real host.
//
// Usage: fake_host_win32.exe PROGRAM [ARGUMENT...]
//   Every ARGUMENT "{preview}" becomes the preview window's handle in decimal.
//   Every ARGUMENT "{desktop}" becomes the desktop window's handle in decimal
//   (a handle no preview may take).
//   The program shares this host's standard output (not its standard input).
//
// Standard input, one command a line, each answered by "done COMMAND":
//   size WIDTH HEIGHT   resizes the preview window
//   check               the checks below, now
//   disable             disables the preview window (the host's "stop")
//   destroy             destroys the preview window
//   exit                ends this host at once, leaving the program running
// Standard output:
//   preview HANDLE               before the program starts
//   ok NAME | not ok NAME: DETAIL
//                                whether the preview window is still the
//                                host's, unchanged, and still works
//   program ended                the program ended; the checks follow if
//                                the preview window still exists
//   done COUNT                   COUNT checks failed in all
// Exit code: 0 when every check passed, 1 otherwise, 2 when the program
// could not be started.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const UINT kHostQuestion = WM_APP + 7;
const LRESULT kHostAnswer = 42;
const UINT kCommand = WM_APP + 8;  // lParam: a std::string* the reader made
const wchar_t* const kPreviewClass = L"FakeHostPreview";
const wchar_t* const kHostProperty = L"FakeHostMark";
int g_previewPaints = 0;
HWND g_preview = nullptr;

LRESULT CALLBACK PreviewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kHostQuestion) return kHostAnswer;
    if (message == WM_PAINT) ++g_previewPaints;
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow(const wchar_t* className, WNDPROC procedure, COLORREF colour, DWORD style, HWND parent, int x,
                int y, int width, int height) {
    WNDCLASSEXW windowClass;
    ZeroMemory(&windowClass, sizeof(windowClass));
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = CreateSolidBrush(colour);
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
    return CreateWindowExW(0, className, L"fake host", style, x, y, width, height, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

int g_failures = 0;

void Check(const char* name, bool passed, const std::string& detail = "") {
    if (passed) {
        std::printf("ok %s\n", name);
    } else {
        std::printf("not ok %s: %s\n", name, detail.c_str());
        ++g_failures;
    }
    std::fflush(stdout);
}

std::string Hex(unsigned long long value) {
    char text[32];
    std::snprintf(text, sizeof(text), "0x%llx", value);
    return text;
}

std::string Size(const RECT& rect) {
    return std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top);
}

// What the host set up for its preview window, and expects to find there.
struct Expected {
    DWORD style = 0, exStyle = 0;
    RECT client{}, frame{};
} g_expected;

void RememberPreview(HWND preview) {
    g_expected.style = static_cast<DWORD>(GetWindowLongW(preview, GWL_STYLE));
    g_expected.exStyle = static_cast<DWORD>(GetWindowLongW(preview, GWL_EXSTYLE));
    GetClientRect(preview, &g_expected.client);
    GetWindowRect(preview, &g_expected.frame);
}

void CheckPreview(HWND preview) {
    Check("the preview window still exists", IsWindow(preview) != FALSE);
    const WNDPROC procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(preview, GWLP_WNDPROC));
    Check("its own procedure is in place", procedure == PreviewProcedure,
          Hex(reinterpret_cast<unsigned long long>(procedure)));
    wchar_t className[64] = {0};
    GetClassNameW(preview, className, 64);
    Check("its class is its own", std::wcscmp(className, kPreviewClass) == 0);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(preview, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(preview, GWL_EXSTYLE));
    Check("its styles are unchanged", style == g_expected.style && exStyle == g_expected.exStyle,
          Hex(style) + " " + Hex(exStyle) + ", was " + Hex(g_expected.style) + " " + Hex(g_expected.exStyle));
    RECT client, frame;
    GetClientRect(preview, &client);
    GetWindowRect(preview, &frame);
    Check("it keeps its size and place",
          EqualRect(&client, &g_expected.client) != FALSE && EqualRect(&frame, &g_expected.frame) != FALSE,
          Size(client) + ", was " + Size(g_expected.client));
    Check("it has no GLFW property", GetPropW(preview, L"GLFW") == nullptr);
    Check("it keeps the host's property", GetPropW(preview, kHostProperty) == reinterpret_cast<HANDLE>(0x5a));
    Check("it answers its messages", SendMessageW(preview, kHostQuestion, 0, 0) == kHostAnswer);
    // Painted through the host's message loop, the window alone: asking for
    // the screensaver's child too makes Wine wait on the other process, and
    // under load that paint was sometimes never seen. A request that brought
    // no paint within a second is made again.
    const int paintsBefore = g_previewPaints;
    const DWORD paintStarted = GetTickCount();
    DWORD lastRequest = 0;
    bool requested = false;
    while (g_previewPaints == paintsBefore && GetTickCount() - paintStarted < 10000) {
        if (!requested || GetTickCount() - lastRequest >= 1000) {
            RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
            lastRequest = GetTickCount();
            requested = true;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    Check("it paints", g_previewPaints > paintsBefore);
}

// Hands each line of standard input to the window's thread as a kCommand.
DWORD WINAPI ReadCommands(void* target) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    std::string line;
    char c;
    DWORD read = 0;
    while (ReadFile(input, &c, 1, &read, nullptr) && read == 1) {
        if (c == '\r') continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        PostMessageW(static_cast<HWND>(target), kCommand, 0, reinterpret_cast<LPARAM>(new std::string(line)));
        line.clear();
    }
    return 0;
}

void RunCommand(const std::string& command, HWND preview) {
    int width = 0, height = 0;
    if (std::sscanf(command.c_str(), "size %d %d", &width, &height) == 2) {
        SetWindowPos(preview, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RememberPreview(preview);
    } else if (command == "check") {
        CheckPreview(preview);
    } else if (command == "disable") {
        EnableWindow(preview, FALSE);
        g_expected.style |= WS_DISABLED;
    } else if (command == "destroy") {
        DestroyWindow(preview);
    } else if (command == "exit") {
        std::printf("done exit\n");
        std::fflush(stdout);
        ExitProcess(0);
    } else {
        std::printf("unknown command %s\n", command.c_str());
        std::fflush(stdout);
        return;
    }
    std::printf("done %s\n", command.c_str());
    std::fflush(stdout);
}

LRESULT CALLBACK TopProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCommand) {
        std::string* command = reinterpret_cast<std::string*>(lParam);
        RunCommand(*command, g_preview);
        delete command;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Starts the command line with this process's standard output and no input.
bool StartProgram(std::string commandLine, PROCESS_INFORMATION* process) {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    SetHandleInformation(output, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    ZeroMemory(process, sizeof(*process));
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, process)) {
        std::fprintf(stderr, "fake_host_win32: cannot start %s (error %lu)\n", commandLine.c_str(), GetLastError());
        return false;
    }
    return true;
}

// Keeps the host's windows answering their messages and its commands until
// the program ends.
void WaitForProgram(const PROCESS_INFORMATION& process) {
    for (;;) {
        const DWORD woken = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, INFINITE, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0) break;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fake_host_win32.exe PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    HWND top = MakeWindow(L"FakeHostTop", TopProcedure, RGB(0, 0, 255), WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 160,
                          120);
    HWND preview = g_preview = MakeWindow(kPreviewClass, PreviewProcedure, RGB(0, 255, 0), WS_CHILD | WS_VISIBLE, top, 32, 24,
                              96, 72);
    SetPropW(preview, kHostProperty, reinterpret_cast<HANDLE>(0x5a));
    UpdateWindow(top);
    RememberPreview(preview);
    CreateThread(nullptr, 0, ReadCommands, top, 0, nullptr);

    const std::string handle = std::to_string(reinterpret_cast<unsigned long long>(preview));
    std::string commandLine = std::string("\"") + argv[1] + "\"";
    const std::string desktop = std::to_string(reinterpret_cast<unsigned long long>(GetDesktopWindow()));
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        commandLine += " " + (argument == "{preview}" ? handle : argument == "{desktop}" ? desktop : argument);
    }
    std::printf("preview %s\n", handle.c_str());
    std::fflush(stdout);
    PROCESS_INFORMATION process;
    if (!StartProgram(commandLine, &process)) return 2;
    WaitForProgram(process);

    std::printf("program ended\n");
    std::fflush(stdout);
    if (IsWindow(preview)) CheckPreview(preview);
    std::printf("done %d\n", g_failures);
    std::fflush(stdout);
    return g_failures == 0 ? 0 : 1;
}
