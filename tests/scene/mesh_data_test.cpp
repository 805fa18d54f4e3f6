// Mesh preparation: the loader's meshes as separate and interleaved arrays.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "gl/glfw_mesh_data.h"
#include "resources/resource_ids.h"
#include "tests/scene/fixtures/scene_test_ids.h"

namespace {

// The first three are resource ids the build provides; kMissingObj has no resource behind it, so
// only the death test at the end uses it and expects the constructor to exit.
const int kRectangleObj = RES_RECTANGLE_MODEL;
const int kRectangleMtl = RES_RECTANGLE_MATERIALS;
const int kTwoMeshesObj = TEST_TWO_MESHES_MODEL;
const int kTwoMeshesMtl = TEST_TWO_MATERIALS;
const int kRepeatedCornerObj = TEST_REPEATED_CORNER_MODEL;
const int kMissingObj = 999;  // listed nowhere

// Compares three consecutive floats of one vertex record; `what` and `vertex` only label the
// failure message, so a wrong value names the attribute and the vertex it came from.
void ExpectTriple(const float* values, float x, float y, float z, const char* what, int vertex) {
    EXPECT_FLOAT_EQ(values[0], x) << what << " of vertex " << vertex;
    EXPECT_FLOAT_EQ(values[1], y) << what << " of vertex " << vertex;
    EXPECT_FLOAT_EQ(values[2], z) << what << " of vertex " << vertex;
}

// The rectangle is two triangles whose six corners stay six separate vertices, so the indices run
// 0 to 5 in order. Each vertex is a record of 24 floats (96 bytes) and each index a 32-bit value
// (4 bytes).
TEST(MeshDataTest, TheEmbeddedRectangle) {
    GLFWMeshData mesh(kRectangleObj, kRectangleMtl, 1.0f);
    ASSERT_EQ(mesh.GetIndexCount(), 6);
    ASSERT_EQ(mesh.vertexCount, 6);
    EXPECT_EQ(mesh.GetFloatsPerVertex(), 24);
    EXPECT_EQ(mesh.GetVertexDataSize(), 6 * 96);
    EXPECT_EQ(mesh.GetIndexDataSize(), 6 * 4);
    const std::vector<std::uint32_t> indices(mesh.GetIndexData(), mesh.GetIndexData() + 6);
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));

    // The record layout the checks below rely on: position at 0, texture coordinates at 3, normal
    // at 5, tangent at 8, bitangent at 11, ambient at 14, diffuse at 17, specular at 20, and its
    // exponent at 23.
    const float corners[6][3] = {{-1, 1, 0}, {-1, -1, 0}, {1, 1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, -1, 0}};
    for (int v = 0; v < 6; ++v) {
        const float* vertex = mesh.GetVertexData() + v * 24;
        ExpectTriple(vertex + 0, corners[v][0], corners[v][1], corners[v][2], "position", v);
        ExpectTriple(vertex + 5, 0, 0, 1, "normal", v);
        ExpectTriple(vertex + 14, 0.7765f, 0.8824f, 0.3412f, "ambient", v);
        ExpectTriple(vertex + 17, 0.7765f, 0.8824f, 0.3412f, "diffuse", v);
        ExpectTriple(vertex + 20, 0.35f, 0.35f, 0.35f, "specular", v);
        EXPECT_FLOAT_EQ(vertex[23], 32.0f) << "specular exponent of vertex " << v;
    }
    // The first triangle: (-1,1) (-1,-1) (1,1) with uv (0,1) (0,0) (1,1): f = 1.
    for (int v = 0; v < 3; ++v) {
        // Only the first triangle's three vertices are checked here, because the expected tangent
        // basis below is worked out from that triangle alone.
        const float* vertex = mesh.GetVertexData() + v * 24;
        // With edges e1 = (0,-2,0) and e2 = (2,0,0) and uv steps (0,-1) and (1,0), T = f(dv2·e1 −
        // dv1·e2) = e2 and B = f(du1·e2 − du2·e1) = −e1, which normalise to +x and +y.
        ExpectTriple(vertex + 8, 1, 0, 0, "tangent", v);
        ExpectTriple(vertex + 11, 0, 1, 0, "bitangent", v);
    }
}

// Every float of every interleaved record must equal the matching float of the per-attribute
// arrays kept in modelData. Speculars are four floats wide, so the exponent at offset 23 comes
// from that array.
TEST(MeshDataTest, InterleavedRecordsCopyTheSeparateArrays) {
    GLFWMeshData mesh(kTwoMeshesObj, kTwoMeshesMtl, 1.0f);
    const GLFWModelData& m = *mesh.modelData;
    // width is the number of floats each vertex has in the separate array; offset is where that
    // attribute starts within the 24-float record.
    const struct {
        const float* array;
        int width;
        int offset;
    } attributes[] = {{m.positions.get(), 3, 0},   {m.texCoords.get(), 2, 3}, {m.normals.get(), 3, 5},
                      {m.tangents.get(), 3, 8},    {m.bitangents.get(), 3, 11}, {m.ambients.get(), 3, 14},
                      {m.diffuses.get(), 3, 17},   {m.speculars.get(), 4, 20}};
    for (int v = 0; v < mesh.vertexCount; ++v) {
        for (const auto& a : attributes) {
            for (int i = 0; i < a.width; ++i) {
                // EXPECT_EQ, not a float tolerance: the record must be an exact copy of the array
                // value, not a recomputed one.
                EXPECT_EQ(mesh.vertexData[v * 24 + a.offset + i], a.array[v * a.width + i])
                    << "vertex " << v << " offset " << a.offset + i;
            }
        }
    }
}

// A scale of 2 must change only floats 0 to 2 of each record. Doubling a float is exact, so the
// doubled positions are compared with EXPECT_EQ, and every other float must come through
// unchanged.
TEST(MeshDataTest, ScaleMultipliesPositionsOnly) {
    GLFWMeshData plain(kRectangleObj, kRectangleMtl, 1.0f);
    GLFWMeshData doubled(kRectangleObj, kRectangleMtl, 2.0f);
    ASSERT_EQ(plain.vertexCount, doubled.vertexCount);
    for (int v = 0; v < plain.vertexCount; ++v) {
        for (int i = 0; i < 24; ++i) {
            const float expected = i < 3 ? 2.0f * plain.vertexData[v * 24 + i] : plain.vertexData[v * 24 + i];
            EXPECT_EQ(doubled.vertexData[v * 24 + i], expected) << "vertex " << v << " float " << i;
        }
    }
}

// The second mesh's indices are shifted by the first mesh's vertex count: its triangle is 4, 5, 6,
// not 0, 1, 2. The quad shares two corners between its triangles (0,1,3 and 1,2,3), unlike the
// rectangle.
TEST(MeshDataTest, SecondMeshIndicesFollowTheFirstMeshVertices) {
    GLFWMeshData mesh(kTwoMeshesObj, kTwoMeshesMtl, 1.0f);
    ASSERT_EQ(mesh.vertexCount, 7);  // a quad of four corners, then a triangle
    const std::vector<std::uint32_t> indices(mesh.GetIndexData(), mesh.GetIndexData() + mesh.GetIndexCount());
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 3, 1, 2, 3, 4, 5, 6}));
    for (int v = 0; v < 7; ++v) {
        const float* vertex = mesh.GetVertexData() + v * 24;
        ExpectTriple(vertex + 5, 0, 0, 1, "normal (normalised from the file's 0 0 2)", v);
        // Vertices 0 to 3 belong to the quad and take its red material (exponent 12); vertices 4
        // to 6 belong to the triangle and take the blue one (exponent 7).
        if (v < 4) {
            ExpectTriple(vertex + 17, 0.9f, 0.0f, 0.0f, "diffuse (red)", v);
            EXPECT_FLOAT_EQ(vertex[23], 12.0f);
        } else {
            ExpectTriple(vertex + 17, 0.0f, 0.0f, 0.8f, "diffuse (blue)", v);
            EXPECT_FLOAT_EQ(vertex[23], 7.0f);
        }
    }
}

TEST(MeshDataTest, ARepeatedCornerGivesWholeTrianglesWithinTheMesh) {
    // A face of four corners, two at the same place. The loader gives whole
    // triangles for it (it once gave 7 indices, one left over for the tangent
    // pass to skip); every index names a vertex of the mesh, and the sanitizer
    // build catches a read past the last one.
    GLFWMeshData mesh(kRepeatedCornerObj, kTwoMeshesMtl, 1.0f);
    // An empty index list would pass both checks below without testing anything, so at least one
    // index is required first.
    ASSERT_GT(mesh.GetIndexCount(), 0);
    // A count that is not a multiple of 3 would leave a partial triangle at the end.
    EXPECT_EQ(mesh.GetIndexCount() % 3, 0);
    for (int i = 0; i < mesh.GetIndexCount(); ++i)
        EXPECT_LT(mesh.GetIndexData()[i], static_cast<std::uint32_t>(mesh.vertexCount));
}

// The user sees only "Failed to load mesh"; the loader's reason comes first,
// for the developer, on the same standard error.
TEST(MeshDataDeathTest, AModelThatDoesNotLoadEndsTheProcessWithCodeZero) {
    // EXPECT_EXIT runs the constructor in a child process. The pattern needs the loader's reason
    // line followed by the user's line, with nothing after them, and an exit code of 0; [0-9]+
    // accepts whatever number the material resource has.
    EXPECT_EXIT(GLFWMeshData(kMissingObj, kTwoMeshesMtl, 1.0f), ::testing::ExitedWithCode(0),
                "Model resources 999 and [0-9]+ did not load: the OBJ text gave no mesh, vertex or index\n"
                "Debug: Failed to load mesh\n$");
}

}  // namespace
