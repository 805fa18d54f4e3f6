// The scene: one full-screen rectangle whose fragment shader paints the
// hearts. InitScene builds it once; RenderScene draws one frame.
#pragma once

#include <cstdint>

#include "gl/gl_loader.h"

class GLFWCamera;
class GLFWDrawableSky;
class GLFWFrameInfo;
class GLFWProgramManager;
class GLFWTexture;

extern GLFWProgramManager* g_programManager;
extern GLFWFrameInfo* g_frameInfo;
extern GLFWCamera* g_camera;
extern GLFWTexture* g_noiseTexture;
extern GLFWDrawableSky* g_sky;

// An off-screen target that is made once and never drawn into. Kept on
// purpose: it belongs to an off-screen mode the pass never takes (renderMode
// stays 0), and its texture stays bound on unit 0, where the "cloudsTexture"
// sampler points, so every frame starts from the same GL state with it.
extern GLuint sceneFramebuffer;
extern GLuint sceneTexture;
extern std::int32_t sceneTextureWidth;
extern std::int32_t sceneTextureHeight;

// Locations in "BackgroundProgram" of uniforms the hearts shader declares but
// does not read (-1), and the values the pass sets them to. Kept on purpose:
// a hearts shader that reads them (the noise and clouds textures, the render
// mode) gets them without a change here; with this one GL ignores the calls.
extern std::int32_t noiseTextureLocation;
extern std::int32_t cloudsTextureLocation;
extern std::int32_t cloudsTextureSizeLocation;
extern std::int32_t renderModeLocation;
extern std::int32_t renderMode;
extern std::int32_t cloudsTextureSize;

// InitScene makes the objects and GL names above, and ReleaseScene frees
// them all and resets them (with the context current): this file is their one
// owner. The screensaver itself never calls ReleaseScene: it ends by exit(0),
// from inside the event poll or after the loop, with everything still in
// place, since the end of the process frees all of it at once. The tools and
// tests that build a scene and go on release it.
void InitScene();
void RenderScene();
void ReleaseScene();
