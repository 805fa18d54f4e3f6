#include "gl/glfw_mesh_data.h"

#include <cstring>

GLFWMeshData::GLFWMeshData(int objResourceId, int mtlResourceId, float scale)
    : floatsPerVertex(24), positionOffset(0), texCoordOffset(3), normalOffset(5),
      tangentOffset(8), bitangentOffset(11), ambientOffset(14), diffuseOffset(17), specularOffset(20),
      modelData(std::make_unique<GLFWModelData>(objResourceId, mtlResourceId, scale)),
      vertexCount(modelData->vertexCount), indexCount(modelData->indexCount) {
    vertexData = std::make_unique<float[]>(static_cast<std::size_t>(vertexCount) * floatsPerVertex);
    indexData = std::make_unique<std::uint32_t[]>(indexCount);

    const GLFWModelData& m = *modelData;
    const struct {
        const float* source;
        int width;
        std::int32_t offset;
    } attributes[] = {
        {m.positions.get(), 3, positionOffset},   {m.texCoords.get(), 2, texCoordOffset},
        {m.normals.get(), 3, normalOffset},       {m.tangents.get(), 3, tangentOffset},
        {m.bitangents.get(), 3, bitangentOffset}, {m.ambients.get(), 3, ambientOffset},
        {m.diffuses.get(), 3, diffuseOffset},     {m.speculars.get(), 4, specularOffset},
    };
    for (std::int32_t i = 0; i < vertexCount; ++i) {
        float* vertex = vertexData.get() + static_cast<std::size_t>(i) * floatsPerVertex;
        for (const auto& a : attributes) std::memcpy(vertex + a.offset, a.source + i * a.width, a.width * sizeof(float));
    }
    std::memcpy(indexData.get(), m.triangleIndices.get(),
                static_cast<std::size_t>(indexCount) * sizeof(std::uint32_t));
}
