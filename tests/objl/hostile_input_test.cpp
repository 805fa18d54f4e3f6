// Hostile inputs through the loader's seam: each costs time and memory in
// proportion to its size. The cases are small versions of inputs that once
// grew the result (or the work) with the square of the input; the checks are
// on the sizes of what the load gives, never on time.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "objl/model_loader.h"

namespace {

std::string Repeat(const std::string& text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// "newmtl m0" .. "newmtl m<count-1>", each with a diffuse colour of red "red".
std::string Library(std::size_t count, const std::string& red) {
    std::string mtl;
    for (std::size_t i = 0; i < count; ++i) mtl += "newmtl m" + std::to_string(i) + "\nKd " + red + " 0 0\n";
    return mtl;
}

const std::string kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
const std::string kLongName(100000, 'n');

struct HostileCase {
    const char* name;
    std::string obj;
    std::string mtl;
    bool ok;
    std::size_t meshes;
    std::size_t allVertices;
    std::size_t allIndices;
    std::size_t materials;
    std::size_t progressAtMost;  // bytes of progress report
};

std::vector<HostileCase> HostileCases() {
    const std::size_t n = 4000;  // face corners
    return {
        // 1. Faces repeating corners: a vertex per corner, and every corner
        // clipped, so c corners give c - 2 triangles.
        {"one corner repeated", "v 0 0 0\nf" + Repeat(" 1", n) + "\n", "", true, 1, n, 3 * (n - 2), 0, 1},
        {"two corners alternating, then a third", kTriangle + "f" + Repeat(" 1 2", n / 2) + " 3\n", "", true, 1,
         n + 1, 3 * (n - 1), 0, 1},
        {"a triangle's corners repeated", kTriangle + "f" + Repeat(" 1 2 3", n / 4) + "\n", "", true, 1, 3 * (n / 4),
         3 * (3 * (n / 4) - 2), 0, 1},
        {"a triangle's corners repeated around a fourth position",
         kTriangle + "v 0.25 0.25 0\nf" + Repeat(" 1 2 3", n / 4) + " 4\n", "", true, 1, 3 * (n / 4) + 1,
         3 * (3 * (n / 4) - 1), 0, 1},
        // 2. Carriage returns: each takes the next character with it.
        {"a line of CRs before a face", kTriangle + std::string(400000, '\r') + "f 1 2 3\n", "", true, 1, 3, 3, 0, 1},
        {"an odd run of CRs swallows the f", kTriangle + std::string(400001, '\r') + "f 1 2 3\n", "", false, 0, 0, 0,
         0, 1},
        {"CRs each taking a letter", kTriangle + Repeat("\rx", 200000) + "f 1 2 3\n", "", true, 1, 3, 3, 0, 1},
        // 3. Many "mtllib" lines over a large library: read once.
        {"400 mtllib lines", Repeat("mtllib scene.mtl\n", 400) + kTriangle + "usemtl m999\nf 1 2 3\n",
         Library(1000, "1"), true, 1, 3, 3, 1000, 1},
        // 4. Long names: the report shows 64 bytes of each, however often.
        {"long mesh and material names",
         "g " + kLongName + "\nusemtl " + kLongName + "\n" + Repeat(kTriangle, 2000) + "f 1 2 3\n", "", true, 1, 3,
         3, 0, 2000},
        // 5. Many "usemtl" lines over many materials.
        {"2000 usemtl lines over 2000 materials", kTriangle + [] {
             std::string obj;
             for (int i = 0; i < 2000; ++i) obj += "usemtl m" + std::to_string(i) + "\nf 1 2 3\n";
             return obj;
         }() + "mtllib scene.mtl\n",
         Library(2000, "1"), true, 2000, 6000, 6000, 2000, 1},
    };
}

TEST(HostileInput, ResultsGrowWithTheInput) {
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        objl::ModelLoader loader;
        std::ostringstream progress;
        const objl::LoadResult result = loader.loadFromTexts(c.obj, c.mtl, progress);
        EXPECT_EQ(result.ok, c.ok) << result.error;
        EXPECT_EQ(loader.meshes.size(), c.meshes);
        EXPECT_EQ(loader.allVertices.size(), c.allVertices);
        EXPECT_EQ(loader.allIndices.size(), c.allIndices);
        EXPECT_EQ(loader.materials.size(), c.materials);
        EXPECT_LE(progress.str().size(), c.progressAtMost);
        // Whole triangles of three different vertices of the model.
        ASSERT_EQ(loader.allIndices.size() % 3, 0u);
        for (std::size_t t = 0; t < loader.allIndices.size(); t += 3) {
            const std::uint32_t a = loader.allIndices[t], b = loader.allIndices[t + 1], d = loader.allIndices[t + 2];
            ASSERT_LT(d, loader.allVertices.size());
            ASSERT_TRUE(a < b && b < d) << "triangle " << t / 3 << ": " << a << " " << b << " " << d;
        }
    }
}

TEST(HostileInput, ProgressReportShortensLongNames) {
    const std::string name64(64, 'n');
    struct Case {
        std::string meshName, materialName;
        std::string shownMesh, shownMaterial;  // as the report shows them
    };
    const std::vector<Case> cases = {
        {name64, "m", name64, "m"},
        {name64 + "x", name64, name64 + "...", name64},
        {kLongName, kLongName, name64 + "...", name64 + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meshName.size());
        objl::ModelLoader loader;
        std::ostringstream progress;
        // Reports at "usemtl" (no material yet), at the line after it, and
        // 1000 lines later at the face.
        const std::string obj = kTriangle + "g " + c.meshName + "\nusemtl " + c.materialName + "\n" +
                                Repeat("# comment\n", 1000) + "f 1 2 3\n";
        ASSERT_TRUE(loader.loadFromTexts(obj, "", progress).ok);
        const std::string counts =
            "\r- " + c.shownMesh + "\t| vertices > 3\t| texcoords > 0\t| normals > 0\t| triangles > 0";
        const std::string material = "\t| material: " + c.shownMaterial;
        EXPECT_EQ(progress.str(), "\n" + counts + counts + material + counts + material + "\n");
        ASSERT_EQ(loader.meshes.size(), 1u);
        EXPECT_EQ(loader.meshes[0].name, c.meshName);  // the mesh keeps its whole name
    }
}

TEST(HostileInput, MaterialLookupFindsTheFirstOfAName) {
    // Each name twice in the library, the first with red 1, the second red 0.5;
    // mesh i gets the first material named by the i-th "usemtl" line.
    const std::size_t count = 3000;
    std::string obj = kTriangle + "mtllib scene.mtl\n";
    for (std::size_t i = 0; i < count; ++i) obj += "usemtl m" + std::to_string(count - 1 - i) + "\nf 1 2 3\n";
    objl::ModelLoader loader;
    std::ostringstream progress;
    ASSERT_TRUE(loader.loadFromTexts(obj, Library(count, "1") + Library(count, "0.5"), progress).ok);
    ASSERT_EQ(loader.materials.size(), 2 * count);
    ASSERT_EQ(loader.meshes.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(loader.meshes[i].material.name, "m" + std::to_string(count - 1 - i)) << i;
        ASSERT_EQ(loader.meshes[i].material.diffuse.x, 1.0f) << i;
    }
}

}  // namespace
