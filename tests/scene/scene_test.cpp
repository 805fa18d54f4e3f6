// The sky drawable and the scene against a real GL context.
#include <GLFW/glfw3.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/glfw_screensaver.h"
#include "app/scene.h"
#include "gl/gl_loader.h"
#include "gl/glfw_drawable_sky.h"
#include "gl/glfw_program.h"
#include "gl/glfw_program_manager.h"
#include "gl/glfw_texture.h"
#include "math/glfw_camera.h"
#include "math/glfw_frame_info.h"
#include "tests/gl/test_context_window.h"

namespace {

// What the drawable asks of GL, recorded on the way to the real functions.
struct AttributeCall {
    // Only the values the tests check are kept. The pointer is stored as an integer because, with
    // a buffer bound, GL reads it as a byte offset into that buffer.
    GLuint location;
    GLint components;
    GLsizei stride;
    std::uintptr_t offset;
};
struct DrawCall {
    GLenum mode;
    GLsizei count;
    GLenum type;
    const void* indices;
};
// The recordings are shared by every test and cleared in SetUp, so each test sees only the calls
// its own code made.
std::vector<AttributeCall> g_attributeCalls;
std::vector<DrawCall> g_drawCalls;
std::vector<std::pair<GLint, GLfloat>> g_floatUniforms;
// These hold the real entry points. The recorders forward to them, so drawing and GL state are the
// same as without recording.
PFNGLVERTEXATTRIBPOINTERPROC g_realVertexAttribPointer;
PFNGLDRAWELEMENTSPROC g_realDrawElements;
PFNGLUNIFORM1FPROC g_realUniform1f;

void APIENTRY RecordVertexAttribPointer(GLuint location, GLint size, GLenum type, GLboolean normalized,
                                        GLsizei stride, const void* pointer) {
    g_attributeCalls.push_back({location, size, stride, reinterpret_cast<std::uintptr_t>(pointer)});
    g_realVertexAttribPointer(location, size, type, normalized, stride, pointer);
}

void APIENTRY RecordDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    g_drawCalls.push_back({mode, count, type, indices});
    g_realDrawElements(mode, count, type, indices);
}

void APIENTRY RecordUniform1f(GLint location, GLfloat value) {
    g_floatUniforms.push_back({location, value});
    g_realUniform1f(location, value);
}

class SceneTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. The real pointers must be saved before the recorders replace
    // them, or a recorder would call itself. The swap comes before InitScene, so every call from
    // set-up onward is recorded.
    static void SetUpTestSuite() {
        int loaderResult = -1;
        window = OpenTestContextWindow(&loaderResult);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(loaderResult, 0);
        g_realVertexAttribPointer = corvelle_glVertexAttribPointer;
        g_realDrawElements = corvelle_glDrawElements;
        g_realUniform1f = corvelle_glUniform1f;
        corvelle_glVertexAttribPointer = RecordVertexAttribPointer;
        corvelle_glDrawElements = RecordDrawElements;
        corvelle_glUniform1f = RecordUniform1f;
        SetWindowSize(64, 48);
        // Clears errors left over from opening the context, so setUpErrors holds only what
        // InitScene caused.
        DrainGLErrors();
        InitScene();
        setUpErrors = DrainGLErrors();
    }

    // Every error GL has recorded since the last call, oldest flag first.
    static std::vector<GLenum> DrainGLErrors() {
        std::vector<GLenum> errors;
        // glGetError returns one flag per call and clears it, so the loop runs until it reports
        // GL_NO_ERROR.
        for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) errors.push_back(error);
        return errors;
    }

    void SetUp() override {
        g_attributeCalls.clear();
        g_drawCalls.clear();
        g_floatUniforms.clear();
    }

    // The location of a uniform in the hearts program; it is -1 when the linked program does not
    // use that uniform.
    static GLint Location(const char* uniform) {
        return g_programManager->GetProgram("BackgroundProgram")->GetUniformLocation(uniform);
    }

    static GLFWwindow* window;
    static std::vector<GLenum> setUpErrors;
};

GLFWwindow* SceneTest::window = nullptr;
std::vector<GLenum> SceneTest::setUpErrors;

TEST_F(SceneTest, TheSetUpAndTheFirstFramesMakeNoGLError) {
    EXPECT_EQ(setUpErrors, std::vector<GLenum>{}) << "InitScene";
    // Errors are drained after each frame, so a failure names the frame that caused it.
    for (int frame = 1; frame <= 3; ++frame) {
        SetWindowSize(64, 48);
        RenderScene();
        glfwSwapBuffers(window);
        EXPECT_EQ(DrainGLErrors(), std::vector<GLenum>{}) << "frame " << frame;
    }
}

TEST_F(SceneTest, SkyPointsOnlyItsActiveAttributesWithA96ByteStride) {
    g_sky->Draw();
    // The sky declares "position", "position_tex" and "position_normal"; the
    // linked hearts program keeps only "position" (the fragment shader reads
    // nothing that comes from the other two), so they have location -1 and
    // get no call: GL would refuse them with an error.
    GLFWProgram* program = g_programManager->GetProgram("BackgroundProgram");
    EXPECT_EQ(program->GetAttribLocation("position_tex"), -1);
    EXPECT_EQ(program->GetAttribLocation("position_normal"), -1);
    const GLint position = program->GetAttribLocation("position");
    ASSERT_GE(position, 0);
    ASSERT_EQ(g_attributeCalls.size(), 1u);
    EXPECT_EQ(g_attributeCalls[0].location, static_cast<GLuint>(position));
    // 96 bytes is one 24-float vertex record; position is the record's first field, hence offset
    // 0.
    EXPECT_EQ(g_attributeCalls[0].stride, 96);
    EXPECT_EQ(g_attributeCalls[0].offset, 0u);
    EXPECT_EQ(g_attributeCalls[0].components, 3);
}

// indices of nullptr means offset 0 into the bound element buffer: all six indices are read from
// there in one call.
TEST_F(SceneTest, SkyDrawsSixIndicesInOneCall) {
    g_sky->Draw();
    ASSERT_EQ(g_drawCalls.size(), 1u);
    EXPECT_EQ(g_drawCalls[0].mode, static_cast<GLenum>(GL_TRIANGLES));
    EXPECT_EQ(g_drawCalls[0].count, 6);
    EXPECT_EQ(g_drawCalls[0].type, static_cast<GLenum>(GL_UNSIGNED_INT));
    EXPECT_EQ(g_drawCalls[0].indices, nullptr);
}

// Each Draw uploads iTime, viewportWidth and viewportHeight, in that order, from the frame info.
// Two draws with no change in between must upload the same three values twice.
TEST_F(SceneTest, TwoDrawsInOneFrameUploadTheSameFrameValues) {
    g_frameInfo->SetTime(12.5f);
    g_frameInfo->SetViewport(64.0f, 48.0f);
    g_sky->Draw();
    g_sky->Draw();
    const GLint time = Location("iTime");
    const GLint width = Location("viewportWidth");
    const GLint height = Location("viewportHeight");
    ASSERT_GE(time, 0);
    std::vector<std::pair<GLint, GLfloat>> expected = {{time, 12.5f}, {width, 64.0f}, {height, 48.0f}};
    expected.insert(expected.end(), expected.begin(), expected.end());
    EXPECT_EQ(g_floatUniforms, expected);
}

// After a frame: the default framebuffer is bound, unit 1 is active with the noise texture, unit 0
// holds sceneTexture, and the hearts program is current with renderMode 0.
TEST_F(SceneTest, RenderSceneLeavesTheStateTheNextFrameExpects) {
    SetWindowSize(64, 48);
    RenderScene();
    GLint value = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &value);
    EXPECT_EQ(value, 0);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), g_noiseTexture->GetTextureId());
    // Switches to unit 0 only to read its binding, then back to unit 1, so the state left behind
    // matches what RenderScene leaves.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), sceneTexture);
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    EXPECT_EQ(static_cast<GLuint>(value), g_programManager->GetProgram("BackgroundProgram")->GetProgramId());
    EXPECT_EQ(renderMode, 0);
    // The uniforms the shader does not read are inactive.
    EXPECT_EQ(noiseTextureLocation, -1);
    EXPECT_EQ(cloudsTextureLocation, -1);
    EXPECT_EQ(cloudsTextureSizeLocation, -1);
    EXPECT_EQ(renderModeLocation, -1);
}

TEST_F(SceneTest, AResizeReachesProjectionViewportAndShaderOnTheNextFrame) {
    SetWindowSize(64, 48);
    RenderScene();
    // At 64x48 the aspect is 4/3; at 32x48 it is 2/3, half as much, so [0][0] must double.
    const float squareish = g_camera->GetProjection()[0][0];
    SetWindowSize(32, 48);
    RenderScene();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(viewport[3], 48);
    EXPECT_FLOAT_EQ(g_frameInfo->GetViewportWidth(), 32.0f);
    // x scale is f / aspect: halving the width doubles it.
    EXPECT_FLOAT_EQ(g_camera->GetProjection()[0][0], 2.0f * squareish);
    const GLint width = Location("viewportWidth");
    bool sawNewWidth = false;
    // The list holds the uploads of both frames since SetUp. Any upload of 32 to the width
    // location shows the resize reached the shader.
    for (const auto& call : g_floatUniforms) sawNewWidth |= (call.first == width && call.second == 32.0f);
    EXPECT_TRUE(sawNewWidth);
}

TEST_F(SceneTest, TheCameraAndTheOffscreenTargetAreSetUpOnce) {
    EXPECT_EQ(sceneTextureWidth, 1024);
    EXPECT_EQ(sceneTextureHeight, 1024);
    EXPECT_EQ(cloudsTextureSize, 1024);
    EXPECT_NE(sceneFramebuffer, 0u);
    EXPECT_NEAR(g_camera->target[2], 99.000153f, 1e-4f);
}

}  // namespace
