// A model's vertices interleaved for upload, in the layout of gl/vertex_layout.h.
#pragma once

#include <cstdint>
#include <memory>

#include "gl/glfw_model_data.h"
#include "gl/vertex_layout.h"

// Keeps the loaded model together with its interleaved copy. The getters hand both arrays to
// GLFWMeshBuffers, which does not own them.
class GLFWMeshData {
public:
    GLFWMeshData(int objResourceId, int mtlResourceId, float scale);
    GLFWMeshData(const GLFWMeshData&) = delete;
    GLFWMeshData& operator=(const GLFWMeshData&) = delete;

    float* GetVertexData() { return vertexData.get(); }
    // This size is in bytes. For example, 1000 vertices give 96000, and the model's load check
    // keeps any such product within int32.
    std::int32_t GetVertexDataSize() const { return vertexCount * vertex_layout::kBytesPerVertex; }
    std::int32_t GetFloatsPerVertex() const { return vertex_layout::kFloatsPerVertex; }
    std::uint32_t* GetIndexData() { return indexData.get(); }
    std::int32_t GetIndexDataSize() const { return indexCount * vertex_layout::kBytesPerIndex; }
    std::int32_t GetIndexCount() const { return indexCount; }

    std::unique_ptr<float[]> vertexData;
    std::unique_ptr<std::uint32_t[]> indexData;
    // modelData must be declared before vertexCount and indexCount, because the constructor sets
    // both counts from it. Moving it below them would read it before it exists.
    std::unique_ptr<GLFWModelData> modelData;
    std::int32_t vertexCount;
    std::int32_t indexCount;
};
