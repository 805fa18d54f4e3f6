/*
 * Builds the hearts scene once, draws one frame of it on each call, and frees it. InitScene must
 * come first, with a context current, because RenderScene and ReleaseScene use the globals it
 * fills. InitScene makes the program manager, frame info, camera and noise texture, registers the
 * program, and then builds the sky from all of them. After that it makes the off-screen target and
 * looks up uniform locations in the registered program. RenderScene draws whichever sky g_sky
 * points to at the time of the call. ReleaseScene frees everything and puts each global back to
 * null or 0.
 */
#include "app/scene.h"

#include "app/glfw_screensaver.h"
#include "gl/glfw_drawable_sky.h"
#include "gl/glfw_program.h"
#include "gl/glfw_program_manager.h"
#include "gl/glfw_texture.h"
#include "math/glfw_camera.h"
#include "math/glfw_frame_info.h"
#include "resources/resource_ids.h"

namespace {

const char kBackgroundProgram[] = "BackgroundProgram";

void CreateSceneFramebuffer() {
    glGenFramebuffers(1, &sceneFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    glGenTextures(1, &sceneTexture);
    glBindTexture(GL_TEXTURE_2D, sceneTexture);  // on unit 0, where it stays
    // The target is a fixed 1024 x 1024, whatever the window size, and matches cloudsTextureSize.
    sceneTextureWidth = 1024;
    sceneTextureHeight = 1024;
    // With no pixel data this allocates storage only; the texture's contents stay undefined.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, sceneTextureWidth, sceneTextureHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 nullptr);
    // Setting both filters to non-mipmapped modes makes this single-level texture complete; the
    // default minification filter expects mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, sceneTexture, 0);
    const GLenum drawBuffers[] = {GL_COLOR_ATTACHMENT0};
    glDrawBuffers(1, drawBuffers);
    // Never drawn into, so its completeness changes nothing: the test is not acted on.
    (void)(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE);
}

void LookUpUnusedUniforms() {
    // Needs the program registered under this name first, so InitScene calls this after
    // AddProgram. GL answers -1 for a name the linked program does not use.
    GLFWProgram* program = g_programManager->GetProgram(kBackgroundProgram);
    noiseTextureLocation = program->GetUniformLocation("noiseTexture");
    cloudsTextureLocation = program->GetUniformLocation("cloudsTexture");
    cloudsTextureSizeLocation = program->GetUniformLocation("cloudsTextureSize");
    renderModeLocation = program->GetUniformLocation("renderMode");
}

}  // namespace

// Null until InitScene and again after ReleaseScene.
GLFWProgramManager* g_programManager = nullptr;
GLFWFrameInfo* g_frameInfo = nullptr;
GLFWCamera* g_camera = nullptr;
GLFWTexture* g_noiseTexture = nullptr;
GLFWDrawableSky* g_sky = nullptr;

GLuint sceneFramebuffer = 0;
GLuint sceneTexture = 0;
std::int32_t sceneTextureWidth = 0;
std::int32_t sceneTextureHeight = 0;
// -1 until LookUpUnusedUniforms runs; GL ignores glUniform calls at location -1.
std::int32_t noiseTextureLocation = -1;
std::int32_t cloudsTextureLocation = -1;
std::int32_t cloudsTextureSizeLocation = -1;
std::int32_t renderModeLocation = -1;
std::int32_t renderMode = 0;
std::int32_t cloudsTextureSize = 0;

void InitScene() {
    g_programManager = new GLFWProgramManager();
    g_frameInfo = new GLFWFrameInfo(0.0f);
    g_camera = new GLFWCamera(0.0f, 0.0f, 100.0f);
    g_camera->Pitch(1.0f);
    g_camera->UpdateView(0);
    g_noiseTexture = new GLFWTexture(RES_NOISE_PICTURE, 256);
    // Must be registered before the sky is constructed and before the uniform lookup, since both
    // find the program by this name.
    g_programManager->AddProgram(kBackgroundProgram, RES_HEARTS_VERTEX_SHADER, RES_HEARTS_FRAGMENT_SHADER);
    g_sky = new GLFWDrawableSky(g_frameInfo, g_camera, g_programManager, kBackgroundProgram,
                                RES_RECTANGLE_MODEL, RES_RECTANGLE_MATERIALS, 1.0f);
    // Declares the vertex attributes and uploads the mesh to GL buffers.
    g_sky->Init();
    CreateSceneFramebuffer();
    LookUpUnusedUniforms();
    renderMode = 0;
    cloudsTextureSize = 1024;
}

void RenderScene() {
    // The projection is rebuilt every frame from windowAspect, so a window resize takes effect on
    // the next frame.
    g_camera->SetProjection(perspective(50.0f, windowAspect, 0.1f, 1000.0f));
    g_frameInfo->SetViewport(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    g_camera->SelectView(0);
    g_sky->SetModelMatrix(translate(0.0f, 0.0f, -100.0f));

    // The pass's own uniforms belong to the hearts' program, so it is made
    // current first; on the first frame no program is current yet.
    g_programManager->UseProgram(kBackgroundProgram);
    glUniform1f(cloudsTextureSizeLocation, static_cast<float>(cloudsTextureSize));
    // 0 is the unit where sceneTexture stays bound, and 1 is the unit the noise texture is bound
    // to below.
    glUniform1i(cloudsTextureLocation, 0);
    glUniform1i(noiseTextureLocation, 1);

    // renderMode 0, the only mode the pass takes: draw straight to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Unit 1 stays active after this function returns, so the noise bind never replaces
    // sceneTexture's binding on unit 0.
    glActiveTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, g_noiseTexture->GetTextureId());
    g_frameInfo->SetViewport(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    glViewport(0, 0, windowWidth, windowHeight);
    glUniform1i(renderModeLocation, 0);
    // Draw makes the sky's program current again, then sets the matrices from g_camera and the
    // frame uniforms before drawing the rectangle.
    g_sky->Draw();
}

// In the reverse order of InitScene: the sky uses the program manager.
void ReleaseScene() {
    delete g_sky;
    g_sky = nullptr;
    // GL object deletion needs the context that made the objects to be current.
    glDeleteFramebuffers(1, &sceneFramebuffer);
    sceneFramebuffer = 0;
    glDeleteTextures(1, &sceneTexture);
    sceneTexture = 0;
    delete g_noiseTexture;
    g_noiseTexture = nullptr;
    delete g_camera;
    g_camera = nullptr;
    delete g_frameInfo;
    g_frameInfo = nullptr;
    delete g_programManager;
    g_programManager = nullptr;
}
