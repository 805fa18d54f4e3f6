// corvelle-still: renders one frame of the screensaver at a chosen time and
// size and writes it as an RGBA PNG (the alpha the shader computes included).
//
// Usage: corvelle-still --time SECONDS --size WIDTHxHEIGHT --out FILE.png
//
// SECONDS counts from the screensaver's start, as its clock does (a double):
// the still shows what the screensaver shows after running that long.
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/glfw_screensaver.h"
#include "app/scene.h"
#include "math/glfw_frame_info.h"
#include "math/shader_time.h"
#include "picture/png_file.h"
#include "platform/standard_descriptors_posix.h"
#include "tools/scene-window/scene_window.h"
#include "tools/tool-options/tool_options.h"

namespace {

const char kUsage[] = "usage: corvelle-still --time SECONDS --size WIDTHxHEIGHT --out FILE.png\n";

struct Options {
    double time = 0.0;  // seconds since the screensaver started
    int width = 0;
    int height = 0;
    std::string out;
};

bool ParseOptions(int argc, char** argv, Options* options) {
    CToolOptions reader;
    reader.Seconds("--time", &options->time, true);
    reader.Size("--size", &options->width, &options->height, true);
    reader.Text("--out", &options->out, true);
    return reader.ReadOrExplain(argc, argv, "corvelle-still", kUsage);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "corvelle-still: %s\n", message.c_str());
    return 1;
}

void ReportGlfwError(int, const char* description) { std::fprintf(stderr, "corvelle-still: %s\n", description); }

}  // namespace

int main(int argc, char** argv) {
    // A closed standard descriptor would be the next file or X connection opened.
    platform::OpenClosedStandardDescriptors();
    Options options;
    if (!ParseOptions(argc, argv, &options)) return 2;

    glfwSetErrorCallback(ReportGlfwError);
    std::string problem;
    if (OpenSceneWindow(options.width, options.height, "corvelle-still", &problem) == nullptr) return Fail(problem);
    const int width = windowWidth, height = windowHeight;

    InitScene();
    g_frameInfo->SetTime(ShaderTime(options.time));
    RenderScene();

    const std::vector<unsigned char> bottomUp = ReadSceneFrame();
    ReleaseScene();
    // GL's rows run bottom-up; the picture's run top-down.
    std::vector<unsigned char> rgba(bottomUp.size());
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[y * rowBytes], &bottomUp[(height - 1 - y) * rowBytes], rowBytes);

    std::string error;
    if (!picture::WritePngFile(options.out, width, height, rgba, &error)) return Fail(error);
    glfwTerminate();
    return 0;
}
