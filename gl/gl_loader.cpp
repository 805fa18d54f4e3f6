/*
 * Fills the GL function-pointer table, reads the context's version and checks it against the
 * screensaver's needs. GLLoaderInit keeps the GL library open only while the table is filled, so
 * each lookup can fall back to the library's exports without reopening it.
 * GLLoaderCheckRequirements relies on GLLoaderVersion and the pointers, so it must follow
 * GLLoaderInit.
 */
#include "gl/gl_loader.h"

#include <GLFW/glfw3.h>

#include "platform/platform.h"

// Zero until GLLoaderInit runs, so GLLoaderIsSupported answers 0 before that.
GLLoaderVersionInfo GLLoaderVersion = {0, 0};

// Open only while the table is being filled; the window layer keeps the same
// library loaded for its own context code, so the pointers stay valid.
static void* s_glLibrary = nullptr;

void* GLLoaderGetProcAddress(const char* name) {
    void* address = platform::GetContextProcAddress(name);
    if (address != nullptr) return address;
    // During GLLoaderInit this reuses the handle that is already open.
    if (s_glLibrary != nullptr) return platform::GetLibrarySymbol(s_glLibrary, name);
    // Outside GLLoaderInit, each call opens and closes the library around its own lookup.
    void* library = platform::OpenGlLibrary();
    address = platform::GetLibrarySymbol(library, name);
    platform::CloseGlLibrary(library);
    return address;
}

int GLLoaderInit() {
    s_glLibrary = platform::OpenGlLibrary();
    for (const GLEntryPoint& entry : kGLEntryPoints) *entry.pointer = GLLoaderGetProcAddress(entry.name);
    platform::CloseGlLibrary(s_glLibrary);
    s_glLibrary = nullptr;

    // Without glGetIntegerv the version cannot be read, so it stays 0.0.
    if (glGetIntegerv == nullptr) return -1;
    // GL_MAJOR_VERSION exists only from 3.0 on. An older context rejects the query and leaves the
    // value at 0, which gives -1 below.
    glGetIntegerv(GL_MAJOR_VERSION, &GLLoaderVersion.major);
    glGetIntegerv(GL_MINOR_VERSION, &GLLoaderVersion.minor);
    return GLLoaderVersion.major < 3 ? -1 : 0;
}

int GLLoaderIsSupported(int major, int minor) {
    if (major < 3) return 0;
    if (GLLoaderVersion.major == major) return GLLoaderVersion.minor >= minor ? 1 : 0;
    return GLLoaderVersion.major >= major ? 1 : 0;
}

bool GLLoaderCheckRequirements(std::string* problem) {
    std::string found = std::to_string(GLLoaderVersion.major) + "." + std::to_string(GLLoaderVersion.minor);
    if (GLLoaderVersion.major < 3 && glGetString != nullptr) {
        // Before 3.0 the version is only available as text.
        const GLubyte* text = glGetString(GL_VERSION);
        if (text != nullptr) found = reinterpret_cast<const char*>(text);
    }
    if (!GLLoaderIsSupported(4, 2)) {
        *problem = "Corvelle Screensaver needs OpenGL 4.2 or later; this computer's OpenGL context is version " +
                   found + ".";
        return false;
    }
    // Every GL function the screensaver calls (gl/gl_required_functions.txt).
    for (const GLEntryPoint& required : kGLRequiredEntryPoints) {
        if (*required.pointer == nullptr) {
            *problem = std::string("Corvelle Screensaver needs OpenGL 4.2 or later; this computer's OpenGL ") +
                       found + " context lacks " + required.name + ".";
            return false;
        }
    }
    return true;
}

void ApplyScreensaverWindowHints() {
    // GLFW treats this as a minimum, so the context may be newer; GLLoaderInit reads the version
    // actually granted.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_ROBUSTNESS, GLFW_LOSE_CONTEXT_ON_RESET);
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_STEREO, GLFW_FALSE);
}
