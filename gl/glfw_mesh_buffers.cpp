/*
 * Owns one drawable's GL vertex and index buffers and the attribute layout its program reads. The
 * setters only keep the caller's pointers and sizes, so that data must stay alive until Upload
 * runs. Upload binds both buffers, points each recorded attribute at its place in the 96-byte
 * vertex, and then copies the stored data with GL_STATIC_DRAW. Prepare repeats just the binding
 * and pointer steps, so later draws can reuse the buffers without another upload. AddAttribute
 * looks up its program through the program manager, and each attribute must be added before
 * Prepare or Upload to be pointed.
 */
#include "gl/glfw_mesh_buffers.h"

#include <cstdint>

#include "gl/glfw_program.h"
#include "gl/glfw_program_manager.h"

GLFWMeshBuffers::GLFWMeshBuffers(GLFWProgramManager* programManager)
    : programManager(programManager), vertexBuffer(0), indexBuffer(0), vertexData(nullptr), vertexDataSize(0),
      indexData(nullptr), indexDataSize(0), indexCount(0) {
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
}

GLFWMeshBuffers::~GLFWMeshBuffers() {
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
}

void GLFWMeshBuffers::SetVertexData(std::int32_t byteSize, float* data) {
    vertexDataSize = byteSize;
    vertexData = data;
}

void GLFWMeshBuffers::SetIndexData(std::int32_t byteSize, std::uint32_t* data, std::int32_t count) {
    indexDataSize = byteSize;
    indexData = data;
    indexCount = count;
}

void GLFWMeshBuffers::AddAttribute(const char* programName, const char* attributeName,
                                   vertex_layout::Attribute attribute) {
    GLFWProgram* program = programManager->GetProgram(programName);
    const std::int32_t location = program->GetAttribLocation(attributeName);
    attributeLocations.insert({attributeName, location});
    attributeSizes.insert({attributeName, attribute.components});
    attributeOffsets.insert({attributeName, attribute.offset});
}

void GLFWMeshBuffers::Bind() {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
}

// In key order. An attribute the program does not use has location -1 and is
// passed over: GL would refuse it with GL_INVALID_VALUE on every frame.
void GLFWMeshBuffers::SetAttributePointers() {
    for (const auto& entry : attributeLocations) {
        // A negative location also stays disabled, so glEnableVertexAttribArray never sees it.
        if (entry.second < 0) continue;
        const std::int32_t components = attributeSizes.at(entry.first);
        const std::int32_t offset = attributeOffsets.at(entry.first);
        const GLuint location = static_cast<GLuint>(entry.second);
        glEnableVertexAttribArray(location);
        // The stride is a whole vertex, and the offset is turned from floats into bytes. For
        // example kNormal, at 5 floats, becomes byte 20 into the bound GL_ARRAY_BUFFER.
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, vertex_layout::kBytesPerVertex,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset) *
                                                            vertex_layout::kBytesPerFloat));
    }
}

void GLFWMeshBuffers::Prepare() {
    Bind();
    SetAttributePointers();
}

void GLFWMeshBuffers::Upload() {
    Prepare();
    // glBufferData fills whatever buffer is bound to each target, which is why Prepare runs first.
    glBufferData(GL_ARRAY_BUFFER, vertexDataSize, vertexData, GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexDataSize, indexData, GL_STATIC_DRAW);
}
