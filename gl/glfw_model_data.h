// A model's geometry as separate per-attribute arrays, loaded from an
// embedded OBJ text and its MTL library, with tangents and material colours.
#pragma once

#include <cstdint>
#include <memory>

class GLFWModelData {
public:
    // Loads the model; ends the process with "Failed to load mesh" when it cannot.
    GLFWModelData(int objResourceId, int mtlResourceId, float scale);
    GLFWModelData(const GLFWModelData&) = delete;
    GLFWModelData& operator=(const GLFWModelData&) = delete;

    std::unique_ptr<float[]> positions;  // 3 per vertex, scaled
    std::unique_ptr<float[]> texCoords;  // 2 per vertex
    std::unique_ptr<float[]> normals;    // 3 per vertex, unit length
    std::unique_ptr<float[]> tangents;   // 3 per vertex, unit length
    std::unique_ptr<float[]> bitangents; // 3 per vertex, unit length
    std::unique_ptr<float[]> ambients;   // 3 per vertex: the material's Ka
    std::unique_ptr<float[]> diffuses;   // 3 per vertex: Kd
    std::unique_ptr<float[]> speculars;  // 4 per vertex: Ks, then Ns
    std::unique_ptr<std::uint32_t[]> triangleIndices;
    std::int32_t vertexCount;
    std::int32_t indexCount;
    float scale;

private:
    void Load(int objResourceId, int mtlResourceId);
    void ComputeTangents();
};
