// corvelle-bench: the cost of a frame of the screensaver, side by side with
// three other fragment shaders kept in bench/shaders/: the floor (one line
// that writes a constant colour, the cheapest full-screen pass), the previous
// version of the hearts shader, and the literal hearts shader.
//
// Usage: corvelle-bench --size WIDTHxHEIGHT [--frames N] [--warm-up N] [--time SECONDS]
//
// All four are drawn by the product's own scene code in one hidden window:
// the scene is built once with InitScene, and one more sky drawable per
// other shader carries a program "BackgroundProgram" made from that text;
// RenderScene draws whichever sky g_sky names. Frames go round the four at
// the same shader times, each frame starting with the next one in turn, and
// each draw is followed by glFinish. The report gives the median wall-clock
// time and the median CPU time of the process (all of the rasteriser's
// threads) per frame, and whether the hearts pictures are similar by the
// picture test's measure, to one another and to the CPU reference. Before
// that, each shader's build is timed on its own: a new program from its text
// (compile and link) and its first frame, in which the rasteriser compiles
// the shader to machine code. The product's text is built once more for
// this, after InitScene; run with Mesa's shader cache off, every build
// compiles afresh.
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/glfw_screensaver.h"
#include "app/scene.h"
#include "bench/bench_resource_ids.h"
#include "gl/glfw_drawable_sky.h"
#include "gl/glfw_program_manager.h"
#include "math/glfw_frame_info.h"
#include "math/shader_time.h"
#include "picture/hearts_reference.h"
#include "picture/picture_measure.h"
#include "resources/resource_ids.h"
#include "tools/scene-window/scene_window.h"
#include "tools/tool-options/tool_options.h"

namespace {

const char kUsage[] =
    "usage: corvelle-bench --size WIDTHxHEIGHT [--frames N] [--warm-up N] [--time SECONDS]\n";
const char kProgram[] = "BackgroundProgram";
const double kFrameStep = 0.5;  // shader seconds between timed frames

struct Options {
    int width = 0;
    int height = 0;
    int frames = 7;
    int warmUp = 1;
    double time = 16.9;  // seconds since start
};

bool ParseOptions(int argc, char** argv, Options* options) {
    CToolOptions reader;
    reader.Size("--size", &options->width, &options->height, true);
    reader.Count("--frames", 1, 1000, &options->frames);
    reader.Count("--warm-up", 0, 1000, &options->warmUp);
    reader.Seconds("--time", &options->time, false);
    return reader.ReadOrExplain(argc, argv, "corvelle-bench", kUsage);
}

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// One of the shaders being timed: its sky and its frame times.
struct Contender {
    const char* name;
    int fragmentText;
    GLFWDrawableSky* sky;
    std::vector<double> wallMs, cpuMs;
};

// One frame of the scene with `sky`, finished: (wall, cpu) milliseconds.
std::pair<double, double> DrawFrame(GLFWDrawableSky* sky, double time) {
    g_sky = sky;
    g_frameInfo->SetTime(ShaderTime(time));
    const double wall = WallSeconds();
    const double cpu = CpuSeconds();
    RenderScene();
    glFinish();
    return {(WallSeconds() - wall) * 1e3, (CpuSeconds() - cpu) * 1e3};
}

picture::CRgbaImage Frame(GLFWDrawableSky* sky, double time) {
    DrawFrame(sky, time);
    const std::vector<unsigned char> rgba = ReadSceneFrame();
    picture::CRgbaImage image(windowWidth, windowHeight);
    for (int y = 0; y < windowHeight; ++y)
        for (int x = 0; x < windowWidth; ++x) {
            const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * windowWidth + x) * 4];
            image.Set(x, y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
        }
    return image;
}

// A sky drawn with the program "BackgroundProgram" made from another
// fragment shader text, and the program manager that holds that program.
struct OtherSky {
    std::unique_ptr<GLFWProgramManager> programs;
    std::unique_ptr<GLFWDrawableSky> sky;  // goes first: it uses the programs
};

// Makes such a sky, kept in `skies`.
GLFWDrawableSky* MakeOtherSky(int fragmentText, std::vector<OtherSky>* skies) {
    OtherSky other;
    other.programs = std::make_unique<GLFWProgramManager>();
    other.programs->AddProgram(kProgram, RES_HEARTS_VERTEX_SHADER, fragmentText);
    other.sky = std::make_unique<GLFWDrawableSky>(g_frameInfo, g_camera, other.programs.get(), kProgram,
                                                  RES_RECTANGLE_MODEL, RES_RECTANGLE_MATERIALS, 1.0f);
    other.sky->Init();
    skies->push_back(std::move(other));
    return skies->back().sky.get();
}

void ReportComparison(const char* what, const picture::CRgbaImage& reference, const picture::CRgbaImage& candidate) {
    const picture::PictureComparison result = picture::ComparePictures(reference, candidate);
    std::printf("  %-24s %s\n", what, result.Similar() ? "similar" : ("NOT SIMILAR: " + result.Failed()).c_str());
    if (!result.Similar()) std::printf("%s", result.Report().c_str());
    std::printf("RESULT similar %s %d\n", what, result.Similar() ? 1 : 0);
}

int Fail(const char* message) {
    std::fprintf(stderr, "corvelle-bench: %s\n", message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) return 2;
    std::string problem;
    if (OpenSceneWindow(options.width, options.height, "corvelle-bench", &problem) == nullptr)
        return Fail(problem.c_str());
    const int width = windowWidth, height = windowHeight;

    InitScene();
    GLFWDrawableSky* const productSky = g_sky;
    std::vector<OtherSky> otherSkies;
    enum { kFloor, kProduct, kPrevious, kBaseline, kContenders };
    Contender contenders[kContenders] = {{"floor", RES_FLOOR_FRAGMENT_SHADER, nullptr, {}, {}},
                                         {"product", RES_HEARTS_FRAGMENT_SHADER, productSky, {}, {}},
                                         {"previous", RES_PREVIOUS_FRAGMENT_SHADER, nullptr, {}, {}},
                                         {"baseline", RES_BASELINE_FRAGMENT_SHADER, nullptr, {}, {}}};

    std::printf("build: a new program and its first frame, ms (wall, cpu):\n");
    for (Contender& c : contenders) {
        const double wall = WallSeconds();
        const double cpu = CpuSeconds();
        GLFWDrawableSky* sky = MakeOtherSky(c.fragmentText, &otherSkies);
        DrawFrame(sky, options.time);
        const double wallMs = (WallSeconds() - wall) * 1e3, cpuMs = (CpuSeconds() - cpu) * 1e3;
        if (c.sky == nullptr) c.sky = sky;  // the product keeps the scene's own sky
        std::printf("  %-10s %14.1f %14.1f\n", c.name, wallMs, cpuMs);
        std::printf("RESULT build %s %.3f %.3f\n", c.name, wallMs, cpuMs);
    }

    std::printf("corvelle-bench: %dx%d, %d warm-up and %d timed frames of each, taking turns\n", width, height,
                options.warmUp, options.frames);
    for (int n = 0; n < options.warmUp; ++n)
        for (Contender& c : contenders) DrawFrame(c.sky, options.time);
    for (int n = 0; n < options.frames; ++n) {
        const double time = options.time + kFrameStep * n;
        for (int k = 0; k < kContenders; ++k) {
            Contender& c = contenders[(n + k) % kContenders];
            const auto [wall, cpu] = DrawFrame(c.sky, time);
            c.wallMs.push_back(wall);
            c.cpuMs.push_back(cpu);
        }
    }

    std::printf("  %-10s %14s %14s %14s\n", "", "wall ms/frame", "cpu ms/frame", "cpu / floor");
    const double floorCpu = Median(contenders[kFloor].cpuMs);
    for (const Contender& c : contenders) {
        std::printf("  %-10s %14.2f %14.2f %13.1fx\n", c.name, Median(c.wallMs), Median(c.cpuMs),
                    Median(c.cpuMs) / floorCpu);
        std::printf("RESULT ms %s %.3f %.3f\n", c.name, Median(c.wallMs), Median(c.cpuMs));
    }

    std::printf("pictures at %g s, by the picture test's measure:\n", options.time);
    const picture::CRgbaImage product = Frame(contenders[kProduct].sky, options.time);
    const picture::CRgbaImage previous = Frame(contenders[kPrevious].sky, options.time);
    const picture::CRgbaImage baseline = Frame(contenders[kBaseline].sky, options.time);
    const picture::CRgbaImage reference =
        picture::CHeartsReference().Render(width, height, ShaderTime(options.time)).Quantized();
    ReportComparison("product-vs-baseline", baseline, product);
    ReportComparison("product-vs-reference", reference, product);
    ReportComparison("previous-vs-reference", reference, previous);
    ReportComparison("baseline-vs-reference", reference, baseline);

    // The scene owns the product's sky only; the others go with their program managers.
    g_sky = productSky;
    otherSkies.clear();
    ReleaseScene();
    glfwTerminate();
    return 0;
}
