// Command-line face of the hearts reference, for the tests that compare
// frames rendered on the GPU (written by corvelle-still) with it.
//
//   hearts_reference_tool render --time SECONDS --size WIDTHxHEIGHT --out FILE.pam
//   hearts_reference_tool compare --time SECONDS --size WIDTHxHEIGHT --frame FILE.pam
//
// render writes the reference picture as an 8-bit RGBA PAM (top row first).
// compare reads a frame in that format, compares it with the reference of
// the same time and size, as an RGBA8 framebuffer would hold it, and prints
// one line per check. Exit codes: 0 written / similar, 1 not similar,
// 2 wrong arguments or an unreadable frame.
#include <cstdio>
#include <string>

#include "picture/hearts_reference.h"
#include "math/shader_time.h"
#include "picture/picture_measure.h"
#include "tools/tool-options/tool_options.h"

namespace {

using picture::CHeartsReference;
using picture::CRgbaImage;

struct Arguments {
    std::string command;
    double time = 0.0;  // seconds since start, as corvelle-still takes them
    int width = 0;
    int height = 0;
    std::string file;
};

int Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "hearts_reference_tool: %s\n"
                 "usage: hearts_reference_tool render --time SECONDS --size WIDTHxHEIGHT --out FILE.pam\n"
                 "       hearts_reference_tool compare --time SECONDS --size WIDTHxHEIGHT --frame FILE.pam\n",
                 problem.c_str());
    return 2;
}

bool ParseArguments(int argc, char** argv, Arguments& args, std::string& problem) {
    if (argc < 2) {
        problem = "no command";
        return false;
    }
    args.command = argv[1];
    if (args.command != "render" && args.command != "compare") {
        problem = "unknown command \"" + args.command + "\"";
        return false;
    }
    CToolOptions reader;
    reader.Seconds("--time", &args.time, true);
    reader.Size("--size", &args.width, &args.height, true);
    reader.Text(args.command == "render" ? "--out" : "--frame", &args.file, true);
    return reader.Read(argc, argv, 2, &problem);
}

int Render(const Arguments& args) {
    const CRgbaImage picture = CHeartsReference().Render(args.width, args.height, ShaderTime(args.time));
    if (!picture.WritePam(args.file)) {
        std::fprintf(stderr, "hearts_reference_tool: cannot write %s\n", args.file.c_str());
        return 2;
    }
    return 0;
}

int Compare(const Arguments& args) {
    CRgbaImage frame;
    std::string error;
    if (!CRgbaImage::ReadPam(args.file, frame, error)) {
        std::fprintf(stderr, "hearts_reference_tool: %s\n", error.c_str());
        return 2;
    }
    const CRgbaImage reference = CHeartsReference().Render(args.width, args.height, ShaderTime(args.time)).Quantized();
    const picture::PictureComparison comparison = picture::ComparePictures(reference, frame);
    std::printf("%s", comparison.Report().c_str());
    if (comparison.Similar()) return 0;
    std::printf("not similar: %s\n", comparison.Failed().c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    std::string problem;
    if (!ParseArguments(argc, argv, args, problem)) return Usage(problem);
    return args.command == "render" ? Render(args) : Compare(args);
}
