// The Windows entry point: the screensaver host starts us with the switch text.
#include <windows.h>

#include "app/screensaver_main.h"
#include "platform/system_libraries_win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    // Before anything can load a DLL: none from the folder the .scr lies in.
    platform::RestrictLibrarySearch();
    return ScreensaverMain(commandLine, instance, showCommand);
}
