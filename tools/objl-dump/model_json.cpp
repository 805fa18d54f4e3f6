/*
 * Turns a loaded OBJ model into indented JSON text for objl-dump. WriteModelJson writes the top
 * object and hands each mesh to WriteMesh, which writes the mesh's vertices through JsonVertex and
 * then its material through WriteMaterial. Every name goes through JsonString and every float
 * through JsonFloat. Small values are built as strings and then appended, while index lists are
 * streamed item by item by WriteIndices. The writers keep no state of their own: each one only
 * appends to the stream it is given.
 */
#include "tools/objl-dump/model_json.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/escape_control_bytes.h"

namespace {

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const char ch = text[i];
        const auto byte = static_cast<unsigned char>(ch);
        const std::size_t sequence = platform::Utf8SequenceLength(text, i);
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

// JSON has no literal for NaN or infinity, so these become quoted strings. Nine significant digits
// bring any float back exactly: 0.1f prints as 0.100000001, and -0.0f prints as -0, which keeps
// the sign.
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
    // The separator goes before every item but the first, so an empty vector gives "[]".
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
    // Each vertex sits on its own indented line. An empty list closes on the same line as "[]," so
    // no blank line appears between the brackets.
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
    // allVertices is written as a count only, while allIndices is written in full.
    out << "  \"allVertices\": " << loader.allVertices.size() << ",\n"
        << "  \"allIndices\": ";
    WriteIndices(out, loader.allIndices);
    out << "\n}\n";
}
