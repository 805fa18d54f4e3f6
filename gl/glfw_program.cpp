/*
 * Builds one shader program from two text resources and answers uniform and attribute location
 * queries from a cache. The constructor reads each text into its fixed buffer, creates the program
 * object, compiles the vertex shader and then the fragment shader, and links them. Any failure
 * shows the GL info log and stops start-up. The location map fills on first use of each name.
 * SetTexture sets a sampler uniform, so its program must be in use when it is called.
 */
#include "gl/glfw_program.h"

#include "platform/platform.h"

GLFWProgram::GLFWProgram(int vertexResourceId, int fragmentResourceId)
    : vertexSource(kSourceBufferSize), fragmentSource(kSourceBufferSize), vertexShader(0), fragmentShader(0),
      program(0) {
    // Both buffers were sized to kSourceBufferSize in the initializer list. That leaves room for
    // up to kSourceLimit characters plus the four zeros written after them.
    LoadTextResource(vertexResourceId, vertexSource.data(), kSourceLimit);
    LoadTextResource(fragmentResourceId, fragmentSource.data(), kSourceLimit);
    program = glCreateProgram();
    vertexShader = CompileShader(GL_VERTEX_SHADER, vertexSource.data(), platform::Message::VertexShaderFailed);
    fragmentShader =
        CompileShader(GL_FRAGMENT_SHADER, fragmentSource.data(), platform::Message::FragmentShaderFailed);
    Link();
}

GLFWProgram::~GLFWProgram() {
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    glDeleteProgram(program);
}

void GLFWProgram::LoadTextResource(int resourceId, char* buffer, std::size_t limit) {
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    platform::FindResourceBytes("TEXTFILE", resourceId, &bytes, &size);
    // A 20000-byte resource copies at most 16384 bytes. A size of 0 means bytes is never read.
    const std::size_t end = size < limit ? size : limit;
    std::size_t length = 0;
    // A tilde ends the text early. For example, "void main(){}~rest" copies 13 characters.
    while (length < end && bytes[length] != '~') {
        buffer[length] = static_cast<char>(bytes[length]);
        ++length;
    }
    // When length reaches limit, these four zeros fill the last four bytes of the buffer.
    for (std::size_t i = 0; i < 4; ++i) buffer[length + i] = '\0';
}

GLuint GLFWProgram::CompileShader(GLenum type, const char* source, platform::Message failure) {
    GLuint shader = glCreateShader(type);
    // A null length array tells GL the source is zero-terminated, and LoadTextResource supplies
    // those zeros.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == 0) {
        ShowInfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        platform::FailStartUp(failure);
    }
    return shader;
}

// A program that does not link would draw nothing; say so and stop, as for a
// compile error.
void GLFWProgram::Link() {
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == 0) {
        ShowInfoLog(program, glGetProgramiv, glGetProgramInfoLog);
        platform::FailStartUp(platform::Message::ProgramLinkFailed);
    }
}

// Shows a shader's or a program's info log in a message box.
void GLFWProgram::ShowInfoLog(GLuint object, PFNGLGETSHADERIVPROC getParameter, PFNGLGETSHADERINFOLOGPROC getLog) {
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the log zero-terminated even when GL reports a length of 0 and writes
    // nothing.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    getLog(object, length, &length, log.data());
    platform::ShowMessage(platform::Message::ShaderLog, log.data());
}

GLuint GLFWProgram::GetProgramId() const { return program; }

GLint GLFWProgram::GetUniformLocation(const char* name) { return LookupLocation(LocationKind::Uniform, name); }

GLint GLFWProgram::GetAttribLocation(const char* name) { return LookupLocation(LocationKind::Attribute, name); }

GLint GLFWProgram::LookupLocation(LocationKind kind, const char* name) {
    const std::string key(name);
    auto found = locations.find(key);
    // A cached -1 is returned as well, so GL is asked about a missing name only once.
    if (found != locations.end()) return found->second;
    const GLint location =
        kind == LocationKind::Uniform ? glGetUniformLocation(program, name) : glGetAttribLocation(program, name);
    locations.emplace(key, location);
    return location;
}

void GLFWProgram::Use() { glUseProgram(program); }

void GLFWProgram::SetTexture(const char* name, int unit, GLuint texture) {
    glUniform1i(GetUniformLocation(name), unit);
    // Units count from GL_TEXTURE0, so unit 2 activates GL_TEXTURE2, and the bind that follows
    // lands on that unit.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}
