/* The control of the planted-DLL test: loads a DLL by its bare name, as
 * careless code does, so that Windows' search order (the program's folder
 * first) applies. If the planted copy beside it leaves no marker now, the
 * test's set-up is broken and its "no marker" findings prove nothing.
 *
 * Usage: load_by_bare_name.exe NAME.dll    Exit code: 0 loaded, 1 not, 2 usage. */
#include <windows.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    return LoadLibraryA(argv[1]) != NULL ? 0 : 1;
}
