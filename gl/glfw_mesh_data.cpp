/*
 * Turns a loaded model's separate per-attribute arrays into the one interleaved array that GL
 * uploads. Each vertex gets all eight attributes copied into their slots of a 24-float record. The
 * triangle indices are copied unchanged.
 */
#include "gl/glfw_mesh_data.h"

#include <cstring>

GLFWMeshData::GLFWMeshData(int objResourceId, int mtlResourceId, float scale)
    : modelData(std::make_unique<GLFWModelData>(objResourceId, mtlResourceId, scale)),
      vertexCount(modelData->vertexCount), indexCount(modelData->indexCount) {
    using namespace vertex_layout;
    vertexData = std::make_unique<float[]>(static_cast<std::size_t>(vertexCount) * kFloatsPerVertex);
    indexData = std::make_unique<std::uint32_t[]>(indexCount);

    const GLFWModelData& m = *modelData;
    // Each separate array holds its attribute's components a vertex.
    const struct {
        const float* source;
        Attribute place;
    } attributes[] = {
        {m.positions.get(), kPosition},   {m.texCoords.get(), kTexCoord}, {m.normals.get(), kNormal},
        {m.tangents.get(), kTangent},     {m.bitangents.get(), kBitangent}, {m.ambients.get(), kAmbient},
        {m.diffuses.get(), kDiffuse},     {m.speculars.get(), kSpecular},
    };
    for (std::int32_t i = 0; i < vertexCount; ++i) {
        float* vertex = vertexData.get() + static_cast<std::size_t>(i) * kFloatsPerVertex;
        for (const auto& a : attributes) {
            const std::int32_t width = a.place.components;
            // Vertex i's values start at i times the attribute's width in its source array. For
            // example, vertex 2's normal is read from normals[6..8] and written to floats 53..55
            // of vertexData, which is 2 * 24 + 5.
            std::memcpy(vertex + a.place.offset, a.source + static_cast<std::size_t>(i) * width, width * sizeof(float));
        }
    }
    // Indices need no rebasing here, because GLFWModelData has already made them point into its
    // merged arrays.
    std::memcpy(indexData.get(), m.triangleIndices.get(),
                static_cast<std::size_t>(indexCount) * sizeof(std::uint32_t));
}
