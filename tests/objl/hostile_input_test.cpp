// Hostile inputs through the loader's seam: each costs time and memory in
// proportion to its size. The cases (tests/objl/hostile_models.txt, shared
// with objl-dump's tests and scripts/scaling) are small versions of inputs
// that once grew the result (or the work) with the square of the input; the
// checks are on the sizes of what the load gives, never on time.
#include <fstream>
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

// A shape of tests/objl/hostile_models.txt (its head tells the format).
struct HostileCase {
    std::string name;
    std::string obj;
    std::string mtl;
    bool ok = false;
    std::size_t meshes = 0;
    std::size_t allVertices = 0;
    std::size_t allIndices = 0;
    std::size_t materials = 0;
    std::size_t progressAtMost = 0;  // bytes of progress report
};

std::vector<std::string> SplitAtTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '\\' && (next == 'n' || next == 'r' || next == 't' || next == '\\')) {
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The text written `count` times, "{i}" replaced by the repetition's number.
std::string Repeated(const std::string& text, std::size_t count) {
    const std::size_t at = text.find("{i}");
    if (at == std::string::npos) return Repeat(text, count);
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += text.substr(0, at) + std::to_string(i) + text.substr(at + 3);
    return out;
}

std::vector<HostileCase> HostileCases() {
    std::ifstream table(CORVELLE_OBJL_HOSTILE_MODELS, std::ios::binary);
    EXPECT_TRUE(table.good()) << CORVELLE_OBJL_HOSTILE_MODELS;
    std::vector<HostileCase> cases;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> fields = SplitAtTabs(line);
        if (fields[0] == "shape") {
            cases.emplace_back();
            cases.back().name = fields.at(1);
        } else if (fields[0] == "obj" || fields[0] == "mtl") {
            std::string& text = fields[0] == "obj" ? cases.at(cases.size() - 1).obj : cases.at(cases.size() - 1).mtl;
            text += Repeated(Unescape(fields.at(2)), std::stoul(fields.at(1)));
        } else if (fields[0] == "expect") {
            HostileCase& c = cases.at(cases.size() - 1);
            c.ok = fields.at(1) == "1";
            c.meshes = std::stoul(fields.at(2));
            c.allVertices = std::stoul(fields.at(3));
            c.allIndices = std::stoul(fields.at(4));
            c.materials = std::stoul(fields.at(5));
            c.progressAtMost = std::stoul(fields.at(6));
        } else {
            ADD_FAILURE() << "a line of kind " << fields[0];
        }
    }
    EXPECT_GE(cases.size(), 10u);
    return cases;
}

TEST(HostileInput, ResultsGrowWithTheInput) {
    const std::vector<HostileCase> cases = HostileCases();
    for (const HostileCase& c : cases) {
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
