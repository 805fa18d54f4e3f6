/*
 * Loads an OBJ model and its MTL materials from resources. Every mesh is flattened into shared
 * per-attribute arrays with one entry per vertex, and the indices are rebased to the merged
 * arrays. Positions are scaled as they are copied, normals are normalized, and each vertex carries
 * its mesh's material colours. Tangents and bitangents are derived afterwards from the merged
 * positions, texture coordinates and indices, so ComputeTangents must follow the copy. A failed
 * load, or a model too large for 32-bit GL buffer sizes, ends start-up.
 */
#include "gl/glfw_model_data.h"

#include "gl/vertex_layout.h"

#include "math/vector_math.h"
#include "objl/model_loader.h"
#include "platform/platform.h"

namespace {

// Without its model the screensaver has nothing to draw.
[[noreturn]] void FailToLoadMesh() { platform::FailStartUp(platform::Message::MeshLoadFailed); }

void Put3(float* array, std::int64_t k, float x, float y, float z) {
    array[3 * k + 0] = x;
    array[3 * k + 1] = y;
    array[3 * k + 2] = z;
}

// Reads the k-th group of three floats. For example, k = 4 reads floats 12..14.
Vec3 Get3(const float* array, std::uint32_t k) { return Vec3(array[3 * k], array[3 * k + 1], array[3 * k + 2]); }

Vec2 Get2(const float* array, std::uint32_t k) { return Vec2(array[2 * k], array[2 * k + 1]); }

}  // namespace

GLFWModelData::GLFWModelData(int objResourceId, int mtlResourceId, float scale)
    : vertexCount(0), indexCount(0), scale(scale) {
    Load(objResourceId, mtlResourceId);
}

void GLFWModelData::Load(int objResourceId, int mtlResourceId) {
    objl::ModelLoader loader;
    // FailToLoadMesh does not return, so the code below always has a loaded model.
    if (!loader.loadFromResources(objResourceId, mtlResourceId)) FailToLoadMesh();

    // The totals are summed in 64 bits, so the check below still sees the true count when it
    // passes INT32_MAX.
    std::int64_t vertices = 0;
    std::int64_t indices = 0;
    for (const objl::Mesh& mesh : loader.meshes) {
        vertices += static_cast<std::int64_t>(mesh.vertices.size());
        indices += static_cast<std::int64_t>(mesh.indices.size());
    }
    // The GL buffers take 32-bit sizes in bytes.
    if (vertices > INT32_MAX / vertex_layout::kBytesPerVertex || indices > INT32_MAX / vertex_layout::kBytesPerIndex) {
        // With 96-byte vertices the bound is 22369621 vertices (2147483647 / 96), and with 4-byte
        // indices it is 536870911 indices. Anything larger would overflow the byte sizes given to
        // glBufferData.
        FailToLoadMesh();
    }
    vertexCount = static_cast<std::int32_t>(vertices);
    indexCount = static_cast<std::int32_t>(indices);

    // make_unique of an array zero-fills it. A vertex that belongs to no triangle therefore keeps
    // a zero tangent and bitangent, and an empty model gets empty arrays.
    positions = std::make_unique<float[]>(3 * vertexCount);
    texCoords = std::make_unique<float[]>(2 * vertexCount);
    normals = std::make_unique<float[]>(3 * vertexCount);
    tangents = std::make_unique<float[]>(3 * vertexCount);
    bitangents = std::make_unique<float[]>(3 * vertexCount);
    ambients = std::make_unique<float[]>(3 * vertexCount);
    diffuses = std::make_unique<float[]>(3 * vertexCount);
    speculars = std::make_unique<float[]>(4 * vertexCount);
    triangleIndices = std::make_unique<std::uint32_t[]>(indexCount);

    std::uint32_t vertexBase = 0;
    std::uint32_t indexBase = 0;
    for (const objl::Mesh& mesh : loader.meshes) {
        const objl::Material& material = mesh.material;
        for (std::size_t j = 0; j < mesh.vertices.size(); ++j) {
            const objl::Vertex& vertex = mesh.vertices[j];
            // k indexes the merged arrays. If the first mesh has 100 vertices, vertex j of the
            // second mesh lands at 100 + j.
            const std::int64_t k = vertexBase + j;
            Put3(positions.get(), k, vertex.position.x * scale, vertex.position.y * scale, vertex.position.z * scale);
            const Vec3 normal = normalize(Vec3(vertex.normal.x, vertex.normal.y, vertex.normal.z));
            Put3(normals.get(), k, normal[0], normal[1], normal[2]);
            texCoords[2 * k + 0] = vertex.texCoord.x;
            texCoords[2 * k + 1] = vertex.texCoord.y;
            // Each mesh has one material, so its colours are repeated on every one of its
            // vertices.
            Put3(ambients.get(), k, material.ambient.x, material.ambient.y, material.ambient.z);
            Put3(diffuses.get(), k, material.diffuse.x, material.diffuse.y, material.diffuse.z);
            speculars[4 * k + 0] = material.specular.x;
            speculars[4 * k + 1] = material.specular.y;
            speculars[4 * k + 2] = material.specular.z;
            speculars[4 * k + 3] = material.specularExponent;
        }
        // Each mesh's indices count from its own first vertex. Adding vertexBase makes them point
        // into the merged arrays, so index 0 of the second mesh above becomes 100.
        for (std::size_t t = 0; t < mesh.indices.size(); ++t) triangleIndices[indexBase + t] = vertexBase + mesh.indices[t];
        vertexBase += static_cast<std::uint32_t>(mesh.vertices.size());
        indexBase += static_cast<std::uint32_t>(mesh.indices.size());
    }
    ComputeTangents();
}

// One tangent and bitangent per triangle, written to its three corners; a
// vertex shared by several triangles keeps the last one's. Indices left over
// after the last whole triangle take no part.
void GLFWModelData::ComputeTangents() {
    // The test t + 2 < indexCount keeps all three reads inside the array. With 7 indices,
    // triangles start at 0 and 3, and index 6 is left out.
    for (std::int64_t t = 0; t + 2 < indexCount; t += 3) {
        const std::uint32_t a = triangleIndices[t];
        const std::uint32_t b = triangleIndices[t + 1];
        const std::uint32_t c = triangleIndices[t + 2];
        const Vec3 pa = Get3(positions.get(), a);
        const Vec3 e1 = Get3(positions.get(), b) - pa;
        const Vec3 e2 = Get3(positions.get(), c) - pa;
        const Vec2 uva = Get2(texCoords.get(), a);
        const Vec2 d1 = Get2(texCoords.get(), b) - uva;
        const Vec2 d2 = Get2(texCoords.get(), c) - uva;
        // f is the inverse of the determinant of the two UV edges. Solving e1 = d1.u·T + d1.v·B
        // and e2 = d2.u·T + d2.v·B for T and B gives the two lines below.
        const float f = 1.0f / (d1[0] * d2[1] - d2[0] * d1[1]);

        Vec3 tangent;
        Vec3 bitangent;
        for (int i = 0; i < 3; ++i) {
            tangent[i] = (d2[1] * e1[i] - d1[1] * e2[i]) * f;
            bitangent[i] = ((-d2[0]) * e1[i] + d1[0] * e2[i]) * f;
        }
        tangent = normalize(tangent);
        bitangent = normalize(bitangent);
        for (std::uint32_t corner : {a, b, c}) {
            Put3(tangents.get(), corner, tangent[0], tangent[1], tangent[2]);
            Put3(bitangents.get(), corner, bitangent[0], bitangent[1], bitangent[2]);
        }
    }
}
