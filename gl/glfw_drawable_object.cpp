/*
 * Base for drawn meshes. The constructor loads the mesh and hands its arrays to the buffer object.
 * Init runs the subclass's SetupAttributes and then uploads the mesh. Each Draw makes the named
 * program current, runs BeforeDraw, sets the three matrix uniforms and the subclass's frame
 * uniforms, readies the buffers and draws indexed triangles. Calls go in the order: construct,
 * Init, SetModelMatrix, then Draw.
 */
#include "gl/glfw_drawable_object.h"

#include "gl/gl_loader.h"
#include "gl/glfw_mesh_buffers.h"
#include "gl/glfw_mesh_data.h"
#include "gl/glfw_program.h"
#include "gl/glfw_program_manager.h"
#include "math/glfw_camera.h"

// Members are initialised in declaration order, so meshData exists before the body reads from it.
GLFWDrawableObject::GLFWDrawableObject(GLFWFrameInfo* frameInfo, GLFWCamera* camera,
                                       GLFWProgramManager* programManager, const char* programName,
                                       int objResourceId, int mtlResourceId, float scale)
    : frameInfo(frameInfo), programManager(programManager),
      meshData(std::make_unique<GLFWMeshData>(objResourceId, mtlResourceId, scale)),
      meshBuffers(std::make_unique<GLFWMeshBuffers>(programManager)), camera(camera), programName(programName) {
    // These pointers into meshData stay valid only while this object owns it.
    meshBuffers->SetVertexData(meshData->GetVertexDataSize(), meshData->GetVertexData());
    meshBuffers->SetIndexData(meshData->GetIndexDataSize(), meshData->GetIndexData(), meshData->GetIndexCount());
}

// Out of line, where the owned classes are complete; the buffers go first.
GLFWDrawableObject::~GLFWDrawableObject() = default;

// Kept out of the constructor because a virtual call made there would not reach the subclass's
// SetupAttributes.
void GLFWDrawableObject::Init() {
    SetupAttributes();
    meshBuffers->Upload();
}

void GLFWDrawableObject::SetModelMatrix(Mat4 m) { modelMatrix = m; }

// Looks the program up by name on every call.
int GLFWDrawableObject::UniformLocation(const char* name) {
    return programManager->GetProgram(programName)->GetUniformLocation(name);
}

void GLFWDrawableObject::SetMatrixUniforms() {
    const Mat4 view = camera->GetView();
    const Mat4 projection = camera->GetProjection();
    // The product is projection, then view, then model, so the model transform is applied first to
    // a vertex.
    const Mat4 projectionViewModel = (projection * view) * modelMatrix;
    const Mat4 projectionView = projection * view;
    glUniformMatrix4fv(UniformLocation("model_world"), 1, GL_FALSE, modelMatrix.Data());
    glUniformMatrix4fv(UniformLocation("world_projection"), 1, GL_FALSE, projectionView.Data());
    glUniformMatrix4fv(UniformLocation("model_projection"), 1, GL_FALSE, projectionViewModel.Data());
}

void GLFWDrawableObject::Draw() {
    // Made current first so that the uniform calls that follow go to this program.
    programManager->UseProgram(programName);
    BeforeDraw();
    SetMatrixUniforms();
    SetFrameUniforms();
    meshBuffers->Prepare();
    // A null pointer here means offset 0 into the bound element buffer, which is read as 32-bit
    // indices.
    glDrawElements(GL_TRIANGLES, meshBuffers->GetIndexCount(), GL_UNSIGNED_INT, nullptr);
}
