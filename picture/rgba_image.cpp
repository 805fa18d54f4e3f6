/*
 * Holds a picture as four floats per pixel, row by row with the bottom row first, and converts it
 * to and from 8-bit values. ToByte clamps and rounds each channel, and both Quantized and WritePam
 * use it, so a quantized picture holds exactly the values a written file would. The PAM writer
 * emits the top row first and the reader fills rows from the top down, so a write followed by a
 * read keeps the orientation.
 */
#include "picture/rgba_image.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace picture {

namespace {

// Larger pictures are refused when read: the tests use small viewports.
constexpr int kMaxSide = 16384;

unsigned char ToByte(float v) {
    // lround rounds halves away from zero: 0.5 becomes 127.5 and then 128; values outside 0..1
    // become 0 or 255.
    return static_cast<unsigned char>(std::lround(sat(v) * 255.0f));
}

}  // namespace

CRgbaImage::CRgbaImage(int width, int height)
    : width(width), height(height), values(static_cast<size_t>(width) * height * 4, 0.0f) {}

vec4 CRgbaImage::At(int x, int y) const {
    // Index is (y * width + x) * 4, so pixel (1, 2) of a width-3 picture starts at float 28.
    const float* p = &values[Index(x, y)];
    return {p[0], p[1], p[2], p[3]};
}

void CRgbaImage::Set(int x, int y, vec4 colour) {
    float* p = &values[Index(x, y)];
    p[0] = colour.x;
    p[1] = colour.y;
    p[2] = colour.z;
    p[3] = colour.w;
}

CRgbaImage CRgbaImage::Quantized() const {
    CRgbaImage out = *this;
    // Each value snaps to the nearest k / 255: 0.3 becomes 77 / 255, about 0.302.
    for (float& v : out.values) v = ToByte(v) / 255.0f;
    return out;
}

bool CRgbaImage::WritePam(const std::string& path) const {
    std::ofstream file(path, std::ios::binary);
    file << "P7\nWIDTH " << width << "\nHEIGHT " << height
         << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    std::vector<char> row(static_cast<size_t>(width) * 4);
    // Files list the top row first, so rows are written from y = height - 1 down to 0.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) row[x * 4 + c] = static_cast<char>(ToByte(Channel(x, y, c)));
        file.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    // The stream's state covers both a failed open and a failed write.
    return static_cast<bool>(file);
}

bool CRgbaImage::ReadPam(const std::string& path, CRgbaImage& image, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    std::string line;
    if (!std::getline(file, line) || line != "P7") {
        error = path + " is not a PAM file";
        return false;
    }
    long width = -1, height = -1, depth = -1, maxval = -1;
    std::string tupleType;
    bool ended = false;
    // Blank lines and lines starting with '#' are skipped; the loop stops at ENDHDR or at the end
    // of the file.
    while (!ended && std::getline(file, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key.empty() || key[0] == '#') continue;
        if (key == "ENDHDR") ended = true;
        else if (key == "WIDTH") fields >> width;
        else if (key == "HEIGHT") fields >> height;
        else if (key == "DEPTH") fields >> depth;
        else if (key == "MAXVAL") fields >> maxval;
        else if (key == "TUPLTYPE") fields >> tupleType;
        else {
            error = path + ": unknown header line \"" + line + "\"";
            return false;
        }
    }
    // A value that failed to parse or never appeared fails here; the side limit keeps the int
    // casts and row sizes in range.
    if (!ended || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || depth != 4 ||
        maxval != 255 || tupleType != "RGB_ALPHA") {
        error = path + ": expected an 8-bit RGB_ALPHA PAM of at most " + std::to_string(kMaxSide) +
                " pixels a side";
        return false;
    }
    CRgbaImage read(static_cast<int>(width), static_cast<int>(height));
    std::vector<unsigned char> row(static_cast<size_t>(width) * 4);
    // The first row in the file fills y = height - 1.
    for (int y = read.height - 1; y >= 0; --y) {
        if (!file.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(row.size()))) {
            error = path + ": the pixel rows end early";
            return false;
        }
        for (int x = 0; x < read.width; ++x)
            read.Set(x, y, {row[x * 4] / 255.0f, row[x * 4 + 1] / 255.0f, row[x * 4 + 2] / 255.0f,
                            row[x * 4 + 3] / 255.0f});
    }
    // `image` is replaced only here, so it keeps its old contents after any failure.
    image = std::move(read);
    return true;
}

}  // namespace picture
