/*
 * Encodes an RGBA byte buffer as a PNG file. Each row gets a leading filter byte, the whole
 * picture is deflated with zlib into one IDAT chunk, and that chunk is wrapped between the
 * signature, an IHDR header and an empty IEND. PutChunk gives each chunk its length and CRC, and
 * the finished file is written in one call.
 */
#include "picture/png_file.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace picture {
namespace {

void PutU32(std::vector<unsigned char>& out, std::uint32_t value) {
    // Big-endian, most significant byte first, as PNG stores every integer.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

void PutChunk(std::vector<unsigned char>& out, const char type[4], const std::vector<unsigned char>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, so it starts at typeStart.
    const uLong crc = crc32(0L, out.data() + typeStart, static_cast<uInt>(4 + data.size()));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool WritePngFile(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
                  std::string* error) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // A 2 x 2 picture, for example, must come with exactly 16 bytes; `error` must point to a
    // string.
    if (width <= 0 || height <= 0 || rgba.size() != rowBytes * height) {
        *error = "the picture's size does not match its pixels";
        return false;
    }
    // Each row starts with its filter type, 0: the bytes as they are.
    std::vector<unsigned char> raw;
    raw.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        // Rows are copied in buffer order, so the buffer's first row becomes the top of the image.
        raw.insert(raw.end(), rgba.begin() + y * rowBytes, rgba.begin() + (y + 1) * rowBytes);
    }
    // compressBound gives the worst-case size; compress2 at level 6 then sets packedSize to the
    // real length, and the vector is cut to it below.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        *error = "compression failed";
        return false;
    }
    packed.resize(packedSize);

    std::vector<unsigned char> header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace

    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});

    // The deleter closes the file on every return path.
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!out || std::fwrite(file.data(), 1, file.size(), out.get()) != file.size()) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace picture
