/* Linked into every program of the sanitizer build (cmake/sanitizers.cmake):
 * libraries stay loaded until the process ends. Mesa's software driver loses
 * a little memory each time it is unloaded (glfwTerminate closes the display,
 * and the driver goes with it); once its code is gone LeakSanitizer can no
 * longer name the library, so no suppression can match the report. With
 * dlclose doing nothing, that memory stays reachable from the driver, and
 * every leak that is reported names its library. */
#include <dlfcn.h>

int dlclose(void* handle) {
    (void)handle;
    return 0;
}
