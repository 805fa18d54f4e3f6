// Face corners to vertices, and faces to triangles by ear clipping.
#include <cstddef>

#include "objl/ear_clipper.h"
#include "objl/geometry.h"
#include "objl/model_loader.h"
#include "objl/text_utilities.h"

namespace objl {

namespace {

// The forms a corner can take, told by the number of its "/" pieces.
enum class CornerForm { Position, PositionTexture, PositionTextureNormal, PositionNormal, None };

CornerForm cornerForm(const std::vector<std::string>& parts) {
    switch (parts.size()) {
        case 1: return CornerForm::Position;
        case 2: return CornerForm::PositionTexture;
        case 3: return parts[1].empty() ? CornerForm::PositionNormal : CornerForm::PositionTextureNormal;
        default: return CornerForm::None;
    }
}

}  // namespace

void ModelLoader::buildFaceVertices(std::vector<Vertex>& faceVertices, const std::vector<Vector3>& positions,
                                    const std::vector<Vector2>& texCoords, const std::vector<Vector3>& normals,
                                    const std::string& faceLine) const {
    std::vector<std::string> corners;
    splitText(lineRemainder(faceLine), corners, " ");
    std::vector<std::string> parts;
    Vertex work;  // reused from corner to corner: a corner overwrites only what it names
    bool lacksNormals = false;
    for (const std::string& corner : corners) {
        splitText(corner, parts, "/");
        const CornerForm form = cornerForm(parts);
        if (form == CornerForm::None) continue;
        work.position = elementAtObjIndex(positions, parts[0]);
        if (form == CornerForm::PositionTexture || form == CornerForm::PositionTextureNormal)
            work.texCoord = elementAtObjIndex(texCoords, parts[1]);
        else
            work.texCoord = Vector2(0.0f, 0.0f);
        if (form == CornerForm::PositionTextureNormal || form == CornerForm::PositionNormal)
            work.normal = elementAtObjIndex(normals, parts[2]);
        else
            lacksNormals = true;
        faceVertices.push_back(work);
    }
    // A face of fewer than three vertices has no first triangle to take a normal from.
    if (!lacksNormals || faceVertices.size() < 3) return;
    const Vector3 a = faceVertices[0].position - faceVertices[1].position;
    const Vector3 b = faceVertices[2].position - faceVertices[1].position;
    const Vector3 normal = crossProduct(a, b);
    for (Vertex& v : faceVertices) v.normal = normal;
}

void ModelLoader::triangulatePolygon(std::vector<std::uint32_t>& faceIndices,
                                     const std::vector<Vertex>& faceVertices) const {
    if (faceVertices.size() < 3) return;
    if (faceVertices.size() == 3) {
        faceIndices.insert(faceIndices.end(), {0, 1, 2});
        return;
    }
    EarClipper(faceVertices).clip(faceIndices);
}

}  // namespace objl
