// The MTL material library reader.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "objl/model_loader.h"
#include "resources/resource_ids.h"
#include "tests/objl/objl_expect.h"

namespace {

using objl::Material;
using objl::Vector3;

// Compares the Material field by field so a failure names the field. Scalar fields use exact
// equality, so each expected float must be the same literal the text holds (for example 96.5f for
// "Ns 96.5").
void ExpectMaterialEq(const Material& actual, const Material& expected) {
    EXPECT_EQ(actual.name, expected.name);
    ExpectVector3Eq(actual.ambient, expected.ambient);
    ExpectVector3Eq(actual.diffuse, expected.diffuse);
    ExpectVector3Eq(actual.specular, expected.specular);
    EXPECT_EQ(actual.specularExponent, expected.specularExponent);
    EXPECT_EQ(actual.opticalDensity, expected.opticalDensity);
    EXPECT_EQ(actual.dissolve, expected.dissolve);
    EXPECT_EQ(actual.illumination, expected.illumination);
    EXPECT_EQ(actual.ambientMap, expected.ambientMap);
    EXPECT_EQ(actual.diffuseMap, expected.diffuseMap);
    EXPECT_EQ(actual.specularMap, expected.specularMap);
    EXPECT_EQ(actual.specularExponentMap, expected.specularExponentMap);
    EXPECT_EQ(actual.dissolveMap, expected.dissolveMap);
    EXPECT_EQ(actual.bumpMap, expected.bumpMap);
}

// Only the name differs from a default Material, so each expectation built from it lists just the
// fields its text sets, and every other field must keep its default.
Material Named(const std::string& name) {
    Material m;
    m.name = name;
    return m;
}

// The cases below depend on these defaults for every attribute a text leaves out: zero dissolve,
// zero illumination, zero colours and the default maps.
TEST(MaterialLibrary, DefaultsAreZero) {
    const Material m;
    ExpectMaterialEq(m, Named(""));
    EXPECT_EQ(m.dissolve, 0.0f);
    EXPECT_EQ(m.illumination, 0);
    ExpectVector3Eq(m.ambient, Vector3(0, 0, 0));
}

// The embedded rectangle library gives exactly one material. Its ambient and diffuse colours are
// equal, and every texture map keeps its default.
TEST(MaterialLibrary, EmbeddedLibrary) {
    objl::ModelLoader loader;
    EXPECT_TRUE(loader.loadMaterialResource(RES_RECTANGLE_MATERIALS));
    ASSERT_EQ(loader.materials.size(), 1u);
    Material expected = Named("wire_198225087");
    expected.ambient = Vector3(0.7765f, 0.8824f, 0.3412f);
    expected.diffuse = Vector3(0.7765f, 0.8824f, 0.3412f);
    expected.specular = Vector3(0.35f, 0.35f, 0.35f);
    expected.specularExponent = 32;
    expected.dissolve = 1;
    expected.illumination = 2;
    ExpectMaterialEq(loader.materials[0], expected);
}

TEST(MaterialLibrary, Libraries) {
    Material red = Named("red");
    red.diffuse = Vector3(1, 0, 0);
    Material early = Named("m");
    early.diffuse = Vector3(0.5f, 0.25f, 1);
    Material everything = Named("all");
    everything.ambient = Vector3(0.1f, 0.2f, 0.3f);
    everything.specular = Vector3(1, 1, 1);
    everything.specularExponent = 96.5f;
    everything.opticalDensity = 1.45f;
    everything.dissolve = 0.5f;
    everything.illumination = 3;
    everything.ambientMap = "ambient.png";
    everything.diffuseMap = "diffuse map.png\r";
    everything.specularMap = "shine.png";
    everything.specularExponentMap = "ns.png";
    everything.dissolveMap = "d.png";
    everything.bumpMap = "bump.png";
    Material keptColour = Named("k");
    keptColour.ambient = Vector3(0.5f, 0.5f, 0.5f);

    // One case: a label for SCOPED_TRACE, the library text, and the materials expected in order.
    struct Case {
        const char* name;
        std::string text;
        std::vector<Material> expected;
    };
    // The reader always yields at least one material. An empty text gives one unnamed default.
    // Attributes before the first newmtl go to the material that newmtl then names, and each later
    // newmtl starts a reset material. A colour line with a doubled blank ("0.1  0.2 0.3") splits
    // into four pieces and is ignored. Map names keep a trailing CR ("diffuse map.png\r"), while a
    // material name loses it unless the CR is all that is left.
    const std::vector<Case> cases = {
        {"empty text", "", {Named("")}},
        {"no newmtl line", "Kd 1 0 0\n", {[&] { Material m = red; m.name = ""; return m; }()}},
        {"attributes before the first newmtl", "Kd 0.5 0.25 1\r\nnewmtl m\r\n", {early}},
        {"two materials, the second reset", "newmtl red\nKd 1 0 0\nnewmtl blue\n", {red, Named("blue")}},
        {"every keyword",
         "newmtl all\n\tKa 0.1 0.2 0.3\n\tKs 1 1 1\n\tNs 96.5\n\tNi 1.45\n\td 0.5\n\tillum 3\n"
         "\tmap_Ka ambient.png\n\tmap_Kd diffuse map.png\r\n\tmap_Ks shine.png\n\tmap_Ns ns.png\n\tmap_d d.png\n"
         "\tbump bump.png\n",
         {everything}},
        {"bump keywords", "newmtl a\nmap_Bump one\nnewmtl b\nmap_bump two\n",
         {[] { Material m = Named("a"); m.bumpMap = "one"; return m; }(),
          [] { Material m = Named("b"); m.bumpMap = "two"; return m; }()}},
        {"later lines overwrite", "newmtl red\nKd 0 1 0\nKd 1 0 0\n", {red}},
        {"keywords are case-sensitive", "newmtl red\nKd 1 0 0\nkd 0 1 0\nKD 0 0 1\nns 5\n", {red}},
        {"colours need exactly three values",
         "newmtl k\nKa 0.5 0.5 0.5\nKa 0.9\nKa 0.1 0.2 0.3 0.4\nKa 0.1  0.2 0.3\n", {keptColour}},
        {"comments and other keywords", "# a comment\nnewmtl red\nTr 0\nTf 1 1 1\nKd 1 0 0\n", {red}},
        {"short newmtl lines", "newmtl\nnewmtl \n", {Named("none"), Named("none")}},
        // This reader keeps CRs, so the first word of "newmtl" CR LF is
        // "newmtl" CR: not a keyword of its own, the line changes nothing.
        {"newmtl directly before the CR", "newmtl red\r\nKd 1 0 0\r\nnewmtl\r\n", {red}},
        {"newmtl, blank and CR", "newmtl \r\n", {Named("\r")}},
        {"blanks before the CR stay", "newmtl name  \r\n", {Named("name  ")}},
        {"name of a CR LF line", "newmtl wire_198225087\r\n", {Named("wire_198225087")}},
    };
    // A new loader for each case, because loads append. A size mismatch in the ASSERT returns from
    // the whole test, so the later cases are skipped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        objl::ModelLoader loader;
        EXPECT_TRUE(loader.loadMaterialText(c.text));
        ASSERT_EQ(loader.materials.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) ExpectMaterialEq(loader.materials[i], c.expected[i]);
    }
}

// Each load appends to loader.materials instead of replacing it. Loading the same resource twice
// therefore gives two copies.
TEST(MaterialLibrary, LoadsAppend) {
    objl::ModelLoader loader;
    loader.loadMaterialResource(RES_RECTANGLE_MATERIALS);
    loader.loadMaterialResource(RES_RECTANGLE_MATERIALS);
    ASSERT_EQ(loader.materials.size(), 2u);
    EXPECT_EQ(loader.materials[0].name, "wire_198225087");
    EXPECT_EQ(loader.materials[1].name, "wire_198225087");

    // A missing resource is an empty library: one unnamed default material.
    EXPECT_TRUE(loader.loadMaterialResource(999));
    ASSERT_EQ(loader.materials.size(), 3u);
    // An unknown resource id still appends one default material and still reports success.
    ExpectMaterialEq(loader.materials[2], Named(""));
}

// The texts of these errors are checked by ModelLoader.ErrorTexts.
TEST(MaterialLibrary, ConversionErrorsEndTheRead) {
    // In each text, "a" is completed by the "newmtl b" line and "b" is current when the bad value
    // comes. The bad values are a non-number, a bad colour component, a float overflow, a
    // non-integer illum and an illum beyond int range.
    const std::vector<std::string> cases = {
        "newmtl a\nnewmtl b\nNs x\nnewmtl c\n",  "newmtl a\nnewmtl b\nKd 1 x 0\n",
        "newmtl a\nnewmtl b\nd 1e999\n",          "newmtl a\nnewmtl b\nillum two\n",
        "newmtl a\nnewmtl b\nillum 4294967296\n",
    };
    for (const std::string& text : cases) {
        objl::ModelLoader loader;
        // std::invalid_argument and std::out_of_range both derive from std::logic_error, so one
        // handler takes either. If nothing is thrown, the case is marked failed and the state is
        // still checked.
        try {
            loader.loadMaterialText(text);
            ADD_FAILURE() << text << " was accepted";
        } catch (const std::logic_error&) {
        }
        // The material completed before the bad line stays; the current one is lost.
        ASSERT_EQ(loader.materials.size(), 1u) << text;
        EXPECT_EQ(loader.materials[0].name, "a");
    }
}

}  // namespace
