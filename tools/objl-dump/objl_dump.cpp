// objl-dump MODEL.obj MATERIALS.mtl --out RESULT.json
//
// Loads an OBJ model through the screensaver's loader, with the MTL file
// standing in for the library that every "mtllib" line loads, and writes the
// result as JSON. The loader's progress report goes to standard output.
// Names in it (the loader's) and in objl-dump's own messages (file names)
// have their control bytes escaped, as the screensaver's messages do.
// Exit status: 0 when the load succeeded, 1 when it failed, 2 on bad usage, on
// an input that is not a readable regular file of at most 256 MB, or on an
// output that cannot be written (the JSON file, or the progress report on a
// full disk).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "objl/model_loader.h"
#include "platform/escape_control_bytes.h"
#include "platform/standard_descriptors_posix.h"
#include "tools/objl-dump/model_json.h"

namespace {

const char kUsage[] = "usage: objl-dump MODEL.obj MATERIALS.mtl --out RESULT.json\n";

struct Arguments {
    std::string model;
    std::string materials;
    std::string out;
};

// Two file names and one "--out FILE", the option anywhere.
bool ParseArguments(int argc, char** argv, Arguments& args) {
    std::vector<std::string> files;
    bool haveOut = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out") {
            if (haveOut || i + 1 >= argc) return false;
            args.out = argv[++i];
            haveOut = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return false;
        } else {
            files.push_back(arg);
        }
    }
    if (!haveOut || files.size() != 2) return false;
    args.model = files[0];
    args.materials = files[1];
    return true;
}

// The largest model or library objl-dump reads.
const std::uint64_t kLargestInput = 256u << 20;

// Reads to the end of the file, which may hold more than its size said (a
// file in /proc, or one that grows), but never more than kLargestInput.
bool ReadAll(int fd, std::string& text, std::string& why) {
    text.clear();
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            return false;
        }
        if (text.size() + static_cast<std::size_t>(got) > kLargestInput) {
            why = "larger than 256 MB";
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// Reads a whole regular file of at most kLargestInput bytes. Anything else (a
// directory, a device, a pipe, a file that cannot be opened or read, or one
// that is too large) gives false with the reason in why. The file is opened
// without waiting, so a FIFO without a writer is refused, not waited on.
bool ReadFile(const std::string& path, std::string& text, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat status;
    bool ok = false;
    if (::fstat(fd, &status) != 0) {
        why = std::strerror(errno);
    } else if (S_ISDIR(status.st_mode)) {
        why = std::strerror(EISDIR);
    } else if (!S_ISREG(status.st_mode)) {
        why = "not a regular file";
    } else if (static_cast<std::uint64_t>(status.st_size) > kLargestInput) {
        why = "larger than 256 MB";
    } else {
        ok = ReadAll(fd, text, why);
    }
    ::close(fd);
    return ok;
}

// Standard output, written with write(2): the first failed write (a full
// disk, a closed pipe) stops all further output and keeps its errno.
class ReportBuffer : public std::streambuf {
public:
    ~ReportBuffer() override { sync(); }
    int error() const { return error_; }

protected:
    int overflow(int c) override {
        if (sync() != 0) return traits_type::eof();
        if (c != traits_type::eof()) {
            buffer_[0] = static_cast<char>(c);
            setp(buffer_, buffer_ + sizeof buffer_);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override {
        const char* next = pbase();
        while (error_ == 0 && next < pptr()) {
            const ssize_t written = ::write(STDOUT_FILENO, next, static_cast<std::size_t>(pptr() - next));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                error_ = written < 0 ? errno : EIO;
                break;
            }
            next += written;
        }
        setp(buffer_, buffer_ + sizeof buffer_);
        return error_ == 0 ? 0 : -1;
    }

private:
    char buffer_[1 << 16];
    int error_ = 0;
};

int CannotRead(const std::string& path, const std::string& why) {
    std::cerr << "objl-dump: cannot read " << platform::EscapeControlBytes(path) << ": " << why << "\n";
    return 2;
}

int CannotWrite(const std::string& what, int error) {
    std::cerr << "objl-dump: cannot write " << what << ": " << std::strerror(error) << "\n";
    return 2;
}

int Dump(const Arguments& args) {
    std::string model, materials, why;
    if (!ReadFile(args.model, model, why)) return CannotRead(args.model, why);
    if (!ReadFile(args.materials, materials, why)) return CannotRead(args.materials, why);

    objl::ModelLoader loader;
    ReportBuffer reportBuffer;
    std::ostream report(&reportBuffer);
    const objl::LoadResult result = loader.loadFromTexts(model, materials, report);
    report.flush();
    if (reportBuffer.error() != 0) return CannotWrite("the progress report", reportBuffer.error());

    const std::string outName = platform::EscapeControlBytes(args.out);
    std::ofstream out(args.out, std::ios::binary);
    if (!out) return CannotWrite(outName, errno);
    WriteModelJson(out, loader, result);
    out.close();
    if (!out) return CannotWrite(outName, errno);
    return result.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A closed standard descriptor would be the next file opened, and the
    // progress report would go into it.
    platform::OpenClosedStandardDescriptors();
    Arguments args;
    if (!ParseArguments(argc, argv, args)) {
        std::cerr << kUsage;
        return 2;
    }
    // Nothing may end the tool with an uncaught exception: whatever goes
    // wrong outside the load itself (memory for the JSON text, say) is an
    // exit status of 2 with the reason.
    try {
        return Dump(args);
    } catch (const std::bad_alloc&) {
        std::cerr << "objl-dump: out of memory\n";
    } catch (const std::exception& error) {
        std::cerr << "objl-dump: " << error.what() << "\n";
    }
    return 2;
}
