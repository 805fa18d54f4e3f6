/*
 * Tells the sky's mesh buffers which vertex attributes its program reads, and sets its time and
 * viewport size uniforms on each frame. It needs no step before drawing.
 */
#include "gl/glfw_drawable_sky.h"

#include "gl/gl_loader.h"
#include "gl/glfw_mesh_buffers.h"
#include "gl/vertex_layout.h"
#include "math/glfw_frame_info.h"

void GLFWDrawableSky::SetupAttributes() {
    // Only position, texture coordinate and normal are recorded, so SetAttributePointers enables
    // just these three. The other attributes of the 24-float vertex stay unused by the sky.
    meshBuffers->AddAttribute(programName, "position", vertex_layout::kPosition);
    meshBuffers->AddAttribute(programName, "position_tex", vertex_layout::kTexCoord);
    meshBuffers->AddAttribute(programName, "position_normal", vertex_layout::kNormal);
}

void GLFWDrawableSky::SetFrameUniforms() {
    glUniform1f(UniformLocation("iTime"), frameInfo->GetTime());
    glUniform1f(UniformLocation("viewportWidth"), frameInfo->GetViewportWidth());
    glUniform1f(UniformLocation("viewportHeight"), frameInfo->GetViewportHeight());
}

void GLFWDrawableSky::BeforeDraw() {}
