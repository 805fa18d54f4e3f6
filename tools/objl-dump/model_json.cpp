#include "tools/objl-dump/model_json.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The length of the valid UTF-8 sequence that starts at text[i] (a code
// point up to U+10FFFF, neither overlong nor a surrogate), or 0 when the byte
// there starts none.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t i) {
    const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xc2 && lead <= 0xdf) length = 2;
    else if (lead == 0xe0) length = 3, low = 0xa0;
    else if (lead == 0xed) length = 3, high = 0x9f;
    else if (lead >= 0xe1 && lead <= 0xef) length = 3;
    else if (lead == 0xf0) length = 4, low = 0x90;
    else if (lead == 0xf4) length = 4, high = 0x8f;
    else if (lead >= 0xf1 && lead <= 0xf3) length = 4;
    else return 0;
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
    }
    return length;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const char ch = text[i];
        const auto byte = static_cast<unsigned char>(ch);
        const std::size_t sequence = Utf8SequenceLength(text, i);
        if (sequence > 1) {
            out.append(text, i, sequence);
            i += sequence;
            continue;
        }
        switch (byte) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20 || byte >= 0x80) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                    out += escaped;
                } else {
                    out += ch;
                }
        }
        ++i;
    }
    return out + "\"";
}

std::string JsonFloat(float value) {
    if (std::isnan(value)) return "\"nan\"";
    if (std::isinf(value)) return value > 0 ? "\"inf\"" : "\"-inf\"";
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// "[a, b, ...]" with each item written by format.
template <typename Item, typename Format>
std::string JsonList(const std::vector<Item>& items, Format format) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + format(items[i]);
    return out + "]";
}

std::string JsonVector(const objl::Vector3& v) {
    return JsonList(std::vector<float>{v.x, v.y, v.z}, JsonFloat);
}

std::string JsonVertex(const objl::Vertex& v) {
    return JsonList(std::vector<float>{v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z,
                                       v.texCoord.x, v.texCoord.y},
                    JsonFloat);
}

// Written straight to the stream: a model's index list can be long.
void WriteIndices(std::ostream& out, const std::vector<std::uint32_t>& indices) {
    out << '[';
    for (std::size_t i = 0; i < indices.size(); ++i) out << (i ? ", " : "") << indices[i];
    out << ']';
}

void WriteMaterial(std::ostream& out, const objl::Material& m) {
    out << "      \"material\": {\n"
        << "        \"name\": " << JsonString(m.name) << ",\n"
        << "        \"ambient\": " << JsonVector(m.ambient) << ",\n"
        << "        \"diffuse\": " << JsonVector(m.diffuse) << ",\n"
        << "        \"specular\": " << JsonVector(m.specular) << ",\n"
        << "        \"specularExponent\": " << JsonFloat(m.specularExponent) << ",\n"
        << "        \"opticalDensity\": " << JsonFloat(m.opticalDensity) << ",\n"
        << "        \"dissolve\": " << JsonFloat(m.dissolve) << ",\n"
        << "        \"illumination\": " << m.illumination << ",\n"
        << "        \"ambientMap\": " << JsonString(m.ambientMap) << ",\n"
        << "        \"diffuseMap\": " << JsonString(m.diffuseMap) << ",\n"
        << "        \"specularMap\": " << JsonString(m.specularMap) << ",\n"
        << "        \"specularExponentMap\": " << JsonString(m.specularExponentMap) << ",\n"
        << "        \"dissolveMap\": " << JsonString(m.dissolveMap) << ",\n"
        << "        \"bumpMap\": " << JsonString(m.bumpMap) << "\n"
        << "      }\n";
}

void WriteMesh(std::ostream& out, const objl::Mesh& mesh) {
    out << "    {\n"
        << "      \"name\": " << JsonString(mesh.name) << ",\n"
        << "      \"vertices\": [";
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
        out << (i ? ",\n        " : "\n        ") << JsonVertex(mesh.vertices[i]);
    out << (mesh.vertices.empty() ? "],\n" : "\n      ],\n");
    out << "      \"indices\": ";
    WriteIndices(out, mesh.indices);
    out << ",\n";
    WriteMaterial(out, mesh.material);
    out << "    }";
}

}  // namespace

void WriteModelJson(std::ostream& out, const objl::ModelLoader& loader, const objl::LoadResult& result) {
    out << "{\n"
        << "  \"ok\": " << (result.ok ? "true" : "false") << ",\n"
        << "  \"error\": " << (result.ok ? "null" : JsonString(result.error)) << ",\n"
        << "  \"meshes\": [";
    for (std::size_t i = 0; i < loader.meshes.size(); ++i) {
        out << (i ? ",\n" : "\n");
        WriteMesh(out, loader.meshes[i]);
    }
    out << (loader.meshes.empty() ? "],\n" : "\n  ],\n");
    out << "  \"allVertices\": " << loader.allVertices.size() << ",\n"
        << "  \"allIndices\": ";
    WriteIndices(out, loader.allIndices);
    out << "\n}\n";
}
