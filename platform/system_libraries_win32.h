// Where Corvelle.scr loads DLLs from: the system folder, never its own
// folder or the current directory.
//
// A .scr is run from where it was unpacked, often the Downloads folder, and
// Windows looks for a DLL outside its KnownDLLs list in the program's own
// folder first: a DLL of the same name lying there would run inside the
// screensaver. So the executable imports only KnownDLLs at link time, the
// search is narrowed before anything else runs, and every other library
// (opengl32, winmm, and GLFW's; see glfw-addition/win32-system-libraries.patch)
// is loaded through LoadSystemLibrary.
#pragma once

#include <windows.h>

namespace platform {

// First thing in WinMain: every later load by bare name, ours, GLFW's and the
// system's own, searches the system folder only. Where the call is missing
// (Windows 7 without KB2533623) it at least takes the current directory out of
// the search; the loads below still name the system folder themselves.
void RestrictLibrarySearch();

// Loads a library, and the libraries it needs, from the system folder; null
// on failure. Where the search flags are unknown, by its full path there.
HMODULE LoadSystemLibrary(const wchar_t* name);

}  // namespace platform
