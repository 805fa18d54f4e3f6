// The GL entry-point table and its loader, on a real context.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gl/gl_loader.h"
#include "platform/platform.h"
#include "tests/gl/gl_test_context.h"

namespace {

// The set only grows for a name it has not seen, so its size equals 700 only when no two entries
// share a name. An entry with a null name stops the test before strncmp or the set reads it.
TEST(GLEntryPointsTest, SevenHundredDistinctNames) {
    ASSERT_EQ(kGLEntryPointCount, 700);
    std::set<std::string> names;
    for (const GLEntryPoint& entry : kGLEntryPoints) {
        ASSERT_NE(entry.name, nullptr);
        EXPECT_EQ(std::strncmp(entry.name, "gl", 2), 0) << entry.name;
        names.insert(entry.name);
    }
    EXPECT_EQ(names.size(), 700u);
}

// The groups split the entry table into consecutive runs. The counts add up to 653 for the core
// versions and 47 for the extensions, 700 in all.
TEST(GLEntryPointsTest, GroupsInOrderWithTheirFirstAndLastNames) {
    const struct {
        const char* group;
        int count;
        const char* first;
        const char* last;
    } table[] = {
        {"OpenGL 1.0", 48, "glCullFace", "glViewport"},
        {"OpenGL 1.1", 14, "glDrawArrays", "glIsTexture"},
        {"OpenGL 1.2", 4, "glDrawRangeElements", "glCopyTexSubImage3D"},
        {"OpenGL 1.3", 9, "glActiveTexture", "glGetCompressedTexImage"},
        {"OpenGL 1.4", 9, "glBlendFuncSeparate", "glBlendEquation"},
        {"OpenGL 1.5", 19, "glGenQueries", "glGetBufferPointerv"},
        {"OpenGL 2.0", 93, "glBlendEquationSeparate", "glVertexAttribPointer"},
        {"OpenGL 2.1", 6, "glUniformMatrix2x3fv", "glUniformMatrix4x3fv"},
        {"OpenGL 3.0", 84, "glColorMaski", "glIsVertexArray"},
        {"OpenGL 3.1", 12, "glDrawArraysInstanced", "glUniformBlockBinding"},
        {"OpenGL 3.2", 19, "glDrawElementsBaseVertex", "glSampleMaski"},
        {"OpenGL 3.3", 28, "glBindFragDataLocationIndexed", "glVertexAttribP4uiv"},
        {"OpenGL 4.0", 46, "glMinSampleShading", "glGetQueryIndexediv"},
        {"OpenGL 4.1", 88, "glReleaseShaderCompiler", "glGetDoublei_v"},
        {"OpenGL 4.2", 12, "glDrawArraysInstancedBaseInstance", "glDrawTransformFeedbackStreamInstanced"},
        {"OpenGL 4.3", 43, "glClearBufferData", "glGetObjectPtrLabel"},
        {"OpenGL 4.4", 9, "glBufferStorage", "glBindVertexBuffers"},
        {"OpenGL 4.5", 110, "glClipControl", "glTextureBarrier"},
        {"GL_ARB_bindless_texture", 16, "glGetTextureHandleARB", "glGetVertexAttribLui64vARB"},
        {"GL_ARB_cl_event", 1, "glCreateSyncFromCLeventARB", "glCreateSyncFromCLeventARB"},
        {"GL_ARB_compute_variable_group_size", 1, "glDispatchComputeGroupSizeARB", "glDispatchComputeGroupSizeARB"},
        {"GL_ARB_debug_output", 4, "glDebugMessageControlARB", "glGetDebugMessageLogARB"},
        {"GL_ARB_draw_buffers_blend", 4, "glBlendEquationiARB", "glBlendFuncSeparateiARB"},
        {"GL_ARB_indirect_parameters", 2, "glMultiDrawArraysIndirectCountARB", "glMultiDrawElementsIndirectCountARB"},
        {"GL_ARB_robustness", 8, "glGetGraphicsResetStatusARB", "glGetnUniformdvARB"},
        {"GL_ARB_sample_shading", 1, "glMinSampleShadingARB", "glMinSampleShadingARB"},
        {"GL_ARB_shading_language_include", 6, "glNamedStringARB", "glGetNamedStringivARB"},
        {"GL_ARB_sparse_buffer", 3, "glBufferPageCommitmentARB", "glNamedBufferPageCommitmentARB"},
        {"GL_ARB_sparse_texture", 1, "glTexPageCommitmentARB", "glTexPageCommitmentARB"},
    };
    // The table needs one row per group, so that row g describes kGLEntryGroups[g].
    ASSERT_EQ(kGLEntryGroupCount, static_cast<int>(sizeof(table) / sizeof(table[0])));
    int next = 0;
    for (int g = 0; g < kGLEntryGroupCount; ++g) {
        const GLEntryGroup& group = kGLEntryGroups[g];
        SCOPED_TRACE(table[g].group);
        EXPECT_STREQ(group.name, table[g].group);
        // next is the sum of the earlier groups' counts, so each group has to start right where
        // the previous one ended, with no gap or overlap. For example, OpenGL 1.1 starts at 48 and
        // OpenGL 1.2 at 62.
        EXPECT_EQ(group.first, next);
        // This is an assert because the last-name check below indexes with first + count - 1, and
        // a wrong count would compare some other entry.
        ASSERT_EQ(group.count, table[g].count);
        EXPECT_STREQ(kGLEntryPoints[group.first].name, table[g].first);
        EXPECT_STREQ(kGLEntryPoints[group.first + group.count - 1].name, table[g].last);
        next += group.count;
    }
    // The running sum reaching 700 shows that the groups cover every entry. It also places the
    // 3-entry sparse-buffer group at 696 to 698, in front of the single sparse-texture entry at
    // 699, which makes 697 its middle entry.
    EXPECT_EQ(next, kGLEntryPointCount);
    // The sparse-buffer group carries the EXT name between its two ARB names.
    EXPECT_STREQ(kGLEntryPoints[697].name, "glNamedBufferPageCommitmentEXT");
}

// The required functions (gl/gl_required_functions.txt) are entries of the
// table: the same name with the same pointer, each once.
TEST(GLEntryPointsTest, TheRequiredFunctionsAreEntriesOfTheTable) {
    // An empty required list would let the loop below pass without checking anything.
    ASSERT_GT(kGLRequiredEntryPointCount, 0);
    std::set<std::string> seen;
    for (const GLEntryPoint& required : kGLRequiredEntryPoints) {
        // insert returns false in second when the name is already in the set, which marks a name
        // listed twice.
        EXPECT_TRUE(seen.insert(required.name).second) << required.name << " is listed twice";
        // Every table entry is scanned, so a name that appears twice in the table is counted twice
        // rather than found once.
        int matches = 0;
        for (const GLEntryPoint& entry : kGLEntryPoints) {
            if (std::strcmp(entry.name, required.name) == 0) {
                ++matches;
                // pointer is the address of the variable that holds the function, so equal
                // pointers mean both lists fill the same variable.
                EXPECT_EQ(entry.pointer, required.pointer) << required.name;
            }
        }
        EXPECT_EQ(matches, 1) << required.name;
    }
    // This is a spot check that one known name made it into the required list.
    EXPECT_EQ(seen.count("glDeleteBuffers"), 1u);
}

// The version as the context states it in its version string.
bool VersionFromString(int* major, int* minor) {
    const GLubyte* text = glGetString(GL_VERSION);
    // Both numbers have to convert, so a string that starts "4.6.0" gives 4 and 6, while a null
    // string or one with no minor gives false.
    return text != nullptr && std::sscanf(reinterpret_cast<const char*>(text), "%d.%d", major, minor) == 2;
}

// The test context and the first loader run are set up outside this test, and both must have
// succeeded before the recorded version means anything.
TEST(GLLoaderTest, InitOnTheRealContextRecordsItsVersion) {
    ASSERT_NE(TestContextWindow(), nullptr);
    EXPECT_EQ(TestContextLoaderResult(), 0);
    int major = 0;
    int minor = 0;
    // The recorded version has to match the one the context reports, not one taken from the entry
    // points it found.
    ASSERT_TRUE(VersionFromString(&major, &minor)) << "no version string";
    EXPECT_EQ(GLLoaderVersion.major, major);
    EXPECT_EQ(GLLoaderVersion.minor, minor);

    // Loading again on the same context gives the same table.
    std::vector<void*> before;
    // This snapshots every resolved pointer in table order, so that before[i] pairs with
    // kGLEntryPoints[i] after the reload.
    for (const GLEntryPoint& entry : kGLEntryPoints) before.push_back(*entry.pointer);
    EXPECT_EQ(GLLoaderInit(), 0);
    // A changed pointer after the second init is reported under its entry's name.
    for (int i = 0; i < kGLEntryPointCount; ++i) {
        EXPECT_EQ(*kGLEntryPoints[i].pointer, before[i]) << kGLEntryPoints[i].name;
    }
}

// Every function the screensaver calls is in the table after loading.
TEST(GLLoaderTest, TheScreensaversFunctionsAreResolved) {
    std::string problem;
    // When the check fails, problem holds the text that gets printed.
    EXPECT_TRUE(GLLoaderCheckRequirements(&problem)) << problem;
    // Each stored pointer has to equal a fresh lookup of the same name, so none is left over from
    // some other source.
    for (const GLEntryPoint& entry : kGLEntryPoints) {
        EXPECT_EQ(*entry.pointer, GLLoaderGetProcAddress(entry.name)) << entry.name;
    }
}

class GLLoaderIsSupportedTest : public testing::Test {
protected:
    // The rows below overwrite the global recorded version, so it is saved here and restored in
    // TearDown. Without that, later tests would see the last row's 0.0.
    void SetUp() override { saved = GLLoaderVersion; }
    void TearDown() override { GLLoaderVersion = saved; }
    GLLoaderVersionInfo saved{};
};

// The rows expect support only for a version of at least 3.0 that is not above the recorded one.
// For example, a recorded 3.2 supports 3.1 and 3.2 but not 3.3 or 4.0, 2.0 and 1.1 fail even
// against 4.6, and a recorded 0.0 supports nothing.
TEST_F(GLLoaderIsSupportedTest, AgainstARecordedVersion) {
    const struct {
        int recordedMajor, recordedMinor;
        int askedMajor, askedMinor;
        int supported;
    } table[] = {
        {4, 6, 2, 0, 0},  // below 3 is never supported
        {4, 6, 1, 1, 0},  //
        {4, 6, 4, 6, 1},  //
        {4, 6, 4, 7, 0},  //
        {4, 6, 3, 3, 1},  //
        {4, 6, 5, 0, 0},  //
        {3, 2, 3, 3, 0},  //
        {3, 2, 3, 1, 1},  //
        {3, 2, 3, 2, 1},  //
        {3, 2, 4, 0, 0},  //
        {4, 5, 3, 3, 1},  //
        {4, 5, 4, 2, 1},  //
        {0, 0, 3, 0, 0},  // nothing recorded
    };
    for (const auto& row : table) {
        // Only the recorded version changes between rows, while the question asked changes with
        // each row.
        GLLoaderVersion = {row.recordedMajor, row.recordedMinor};
        EXPECT_EQ(GLLoaderIsSupported(row.askedMajor, row.askedMinor), row.supported)
            << "recorded " << row.recordedMajor << "." << row.recordedMinor << ", asked " << row.askedMajor << "."
            << row.askedMinor;
    }
}

// An OpenGL 1.1 function. On Windows the context lookup (wglGetProcAddress)
// does not know it and the GL library's export supplies it. On Linux the
// context lookup (glXGetProcAddressARB of the GL vendor library) answers for
// every name, even one that no GL has, with a dispatch stub: glClear comes
// from the context lookup and the library export is not consulted, and the
// loader never leaves an entry null.
TEST(GLLoaderTest, GlClearResolvesThroughTheContextLookupOnLinux) {
    // The library export is looked up only to confirm that it exists. It is compared with null
    // after the library is closed and is never called.
    void* library = platform::OpenGlLibrary();
    ASSERT_NE(library, nullptr);
    void* exported = platform::GetLibrarySymbol(library, "glClear");
    platform::CloseGlLibrary(library);
    void* fromContext = platform::GetContextProcAddress("glClear");
    EXPECT_NE(exported, nullptr);
    ASSERT_NE(fromContext, nullptr);
    // The loader's answer and the glClear variable have to be the context lookup's pointer itself.
    EXPECT_EQ(GLLoaderGetProcAddress("glClear"), fromContext);
    EXPECT_EQ(reinterpret_cast<void*>(glClear), fromContext);
    // An unknown name still gets a non-null answer from the context lookup.
    EXPECT_NE(platform::GetContextProcAddress("glNoSuchFunctionInAnyGL"), nullptr);

    // Either way the pointer clears the window.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    // Clearing to green and reading back the bottom-left pixel as RGBA bytes should give 0, 255,
    // 0. Alpha is not checked.
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 0);
    // The clear colour goes back to zeros so that later tests start from the default.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace
