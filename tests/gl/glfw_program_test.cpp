// GLFWProgram and GLFWProgramManager on a real context: the embedded hearts
// program, the location cache, the TEXTFILE text convention and the
// compile and link failures (each in a child process, which must end with
// exit code 0 after its messages).
#include <cstring>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gl/glfw_program.h"
#include "gl/glfw_program_manager.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "tests/gl/test_resource_ids.h"

namespace {

// The bytes of a TEXTFILE resource of this test binary.
std::string ResourceText(int id) {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    // A missing resource gives an empty string instead of failing.
    if (!platform::FindResourceBytes("TEXTFILE", id, &data, &size)) return std::string();
    // The copy takes exactly size bytes, so it needs no terminator in the resource.
    return std::string(reinterpret_cast<const char*>(data), size);
}

// What a shader text is by the TEXTFILE convention: the resource up to its
// first tilde, its end or the limit, whichever comes first.
std::string ExpectedText(int id, std::size_t limit) {
    std::string text = ResourceText(id);
    // find returns npos when there is no tilde, and substr(0, npos) then keeps the whole text.
    text = text.substr(0, text.find('~'));
    // The limit applies after the tilde cut. For example, 20,000 bytes before the tilde with a
    // limit of 16,384 leaves 16,384.
    return text.substr(0, limit);
}

GLint ProgramParameter(GLuint program, GLenum name) {
    // The -1 stays in place if glGetProgramiv writes nothing, which keeps it apart from GL_TRUE
    // and from a shader count.
    GLint value = -1;
    glGetProgramiv(program, name, &value);
    return value;
}

TEST(GLFWProgramTest, BackgroundProgramBuildsFromTheEmbeddedTexts) {
    GLFWProgramManager manager;
    // The manager builds the program from the two resource ids and keeps ownership, so the pointer
    // from GetProgram stays valid only while manager lives.
    manager.AddProgram("BackgroundProgram", RES_HEARTS_VERTEX_SHADER, RES_HEARTS_FRAGMENT_SHADER);
    GLFWProgram* program = manager.GetProgram("BackgroundProgram");
    ASSERT_NE(program, nullptr);

    EXPECT_NE(program->GetProgramId(), 0u);
    EXPECT_EQ(glIsProgram(program->GetProgramId()), GL_TRUE);
    EXPECT_EQ(ProgramParameter(program->GetProgramId(), GL_LINK_STATUS), GL_TRUE);
    // Both shaders are still attached after the link, one vertex and one fragment.
    EXPECT_EQ(ProgramParameter(program->GetProgramId(), GL_ATTACHED_SHADERS), 2);
    // The stored source has to be exactly the convention's text, cut at the tilde and at 16,384
    // bytes.
    EXPECT_STREQ(program->vertexSource.data(), ExpectedText(RES_HEARTS_VERTEX_SHADER, 16384).c_str());
    EXPECT_STREQ(program->fragmentSource.data(), ExpectedText(RES_HEARTS_FRAGMENT_SHADER, 16384).c_str());

    // Use has to make this id the current program, as GL reports it.
    program->Use();
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), program->GetProgramId());
    // No program is current afterwards, so later tests start from a known state.
    glUseProgram(0);
}

// SetTexture leaves the texture bound on the unit it names, and that unit active.
TEST(GLFWProgramTest, SetTextureBindsOnTheNamedUnit) {
    GLFWProgram program(RES_HEARTS_VERTEX_SHADER, RES_HEARTS_FRAGMENT_SHADER);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // Unit 0 is made active first, so the check for unit 2 below can only pass through SetTexture.
    glActiveTexture(GL_TEXTURE0);
    program.Use();
    // This drains any earlier GL errors, so that the final glGetError reports only what SetTexture
    // caused.
    while (glGetError() != GL_NO_ERROR) {
    }
    // noiseTexture is inactive in the hearts shaders, so its location is -1.
    program.SetTexture("noiseTexture", 2, texture);

    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE2);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));  // the inactive sampler's -1 is ignored

    // Unit 0 goes back to being active, and the texture and program are released for the following
    // tests.
    glActiveTexture(GL_TEXTURE0);
    glDeleteTextures(1, &texture);
    glUseProgram(0);
}

// The hearts shaders read only these; everything else they declare is inactive.
TEST(GLFWProgramTest, HeartsLocationsAreActiveOnlyForWhatTheShadersRead) {
    enum Kind { Uniform, Attribute };
    const struct {
        Kind kind;
        const char* name;
        bool active;
    } cases[] = {
        {Attribute, "position", true},
        {Attribute, "position_normal", false},
        {Uniform, "iTime", true},
        {Uniform, "viewportWidth", true},
        {Uniform, "viewportHeight", true},
        {Uniform, "model_world", false},
        {Uniform, "world_projection", false},
        {Uniform, "model_projection", false},
        {Uniform, "fs_tex", false},
        {Uniform, "textureTime", false},
        {Uniform, "noiseTexture", false},
        {Uniform, "cloudsTexture", false},
        {Uniform, "cloudsTextureSize", false},
        {Uniform, "renderMode", false},
    };
    GLFWProgram program(RES_HEARTS_VERTEX_SHADER, RES_HEARTS_FRAGMENT_SHADER);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A kind picks the matching method, and each method goes through the program's location
        // cache.
        const GLint location =
            c.kind == Uniform ? program.GetUniformLocation(c.name) : program.GetAttribLocation(c.name);
        if (c.active) {
            EXPECT_GE(location, 0);
        } else {
            EXPECT_EQ(location, -1);
        }
        // GL says the same.
        const GLint fromGl = c.kind == Uniform ? glGetUniformLocation(program.GetProgramId(), c.name)
                                               : glGetAttribLocation(program.GetProgramId(), c.name);
        // Whatever the cache returns, -1 included, has to be exactly GL's own answer.
        EXPECT_EQ(location, fromGl);
    }
}

// Counts the location queries that reach GL.
int s_uniformQueries = 0;
// The counters and the saved real functions are globals because the counting wrappers are plain
// functions, which have no other state to reach.
int s_attribQueries = 0;
PFNGLGETUNIFORMLOCATIONPROC s_realGetUniformLocation = nullptr;
PFNGLGETATTRIBLOCATIONPROC s_realGetAttribLocation = nullptr;

// The wrapper has the GL calling convention and signature, so it can replace the loaded entry and
// then pass each call on to the real one.
GLint APIENTRY CountingGetUniformLocation(GLuint program, const GLchar* name) {
    ++s_uniformQueries;
    return s_realGetUniformLocation(program, name);
}

GLint APIENTRY CountingGetAttribLocation(GLuint program, const GLchar* name) {
    ++s_attribQueries;
    return s_realGetAttribLocation(program, name);
}

class LocationCacheTest : public testing::Test {
protected:
    // Resetting the counters here keeps the counts per test.
    void SetUp() override {
        s_uniformQueries = s_attribQueries = 0;
        // The real function has to be saved before the wrapper is installed. Otherwise the wrapper
        // would end up calling itself.
        s_realGetUniformLocation = glGetUniformLocation;
        s_realGetAttribLocation = glGetAttribLocation;
        // This replaces the global entry, so every call through glGetUniformLocation, including
        // the program's, is counted.
        glGetUniformLocation = CountingGetUniformLocation;
        glGetAttribLocation = CountingGetAttribLocation;
    }
    // Restoring matters for the next SetUp, which would otherwise save the wrapper as the real
    // function and recurse.
    void TearDown() override {
        glGetUniformLocation = s_realGetUniformLocation;
        glGetAttribLocation = s_realGetAttribLocation;
    }
};

// noiseTexture is inactive (-1) and iTime is active, so this test covers both outcomes.
TEST_F(LocationCacheTest, EachNameReachesGlOnceWhateverItsLocation) {
    GLFWProgram program(RES_HEARTS_VERTEX_SHADER, RES_HEARTS_FRAGMENT_SHADER);
    // Each name makes one GL query, and the repeats are answered from the cache.
    for (const char* name : {"noiseTexture", "iTime"}) {
        SCOPED_TRACE(name);
        const int before = s_uniformQueries;
        const GLint first = program.GetUniformLocation(name);
        EXPECT_EQ(s_uniformQueries, before + 1);
        // Three more lookups must leave the count at before + 1 and return the first answer.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(program.GetUniformLocation(name), first);
        EXPECT_EQ(s_uniformQueries, before + 1);
        // The cache keeps an entry for -1 as well, so an inactive name is never asked about again.
        ASSERT_EQ(program.locations.count(name), 1u);
        EXPECT_EQ(program.locations.at(name), first);
    }
    // The earlier -1 still comes back from the cache.
    EXPECT_EQ(program.GetUniformLocation("noiseTexture"), -1);
    // Uniform lookups never reach the attribute query.
    EXPECT_EQ(s_attribQueries, 0);
}

// One cache for both kinds, keyed by name: the second kind gets the first
// kind's answer without asking GL, although GL would answer -1.
TEST_F(LocationCacheTest, UniformsAndAttributesShareOneCache) {
    GLFWProgram program(RES_HEARTS_VERTEX_SHADER, RES_HEARTS_FRAGMENT_SHADER);

    // This first lookup of position asks GL's attribute query and caches the result.
    const GLint position = program.GetAttribLocation("position");
    ASSERT_GE(position, 0);
    // The real function is called directly, past the counter, to confirm that GL has no uniform by
    // this name.
    ASSERT_EQ(s_realGetUniformLocation(program.GetProgramId(), "position"), -1);
    // The uniform lookup finds position already cached and returns the attribute's location.
    EXPECT_EQ(program.GetUniformLocation("position"), position);

    const GLint time = program.GetUniformLocation("iTime");
    ASSERT_GE(time, 0);
    ASSERT_EQ(s_realGetAttribLocation(program.GetProgramId(), "iTime"), -1);
    EXPECT_EQ(program.GetAttribLocation("iTime"), time);

    // The two direct calls bypass the counters, so only the one query of each kind is counted.
    EXPECT_EQ(s_attribQueries, 1);
    EXPECT_EQ(s_uniformQueries, 1);
}

// A second AddProgram under a name already present leaves the first program in place.
TEST(GLFWProgramManagerTest, AddProgramTwiceKeepsTheFirst) {
    GLFWProgramManager manager;
    manager.AddProgram("BackgroundProgram", RES_HEARTS_VERTEX_SHADER, RES_HEARTS_FRAGMENT_SHADER);
    GLFWProgram* first = manager.GetProgram("BackgroundProgram");
    ASSERT_NE(first, nullptr);
    const GLuint firstId = first->GetProgramId();

    // The second pair of texts is never built into the stored program. The checks below find the
    // same object, id and hearts source.
    manager.AddProgram("BackgroundProgram", TEST_PLAIN_VERTEX, TEST_PLAIN_FRAGMENT);
    EXPECT_EQ(manager.programs.size(), 1u);
    EXPECT_EQ(manager.GetProgram("BackgroundProgram"), first);
    EXPECT_EQ(first->GetProgramId(), firstId);
    EXPECT_EQ(glIsProgram(firstId), GL_TRUE);
    // The source still being the hearts text shows that the first program's buffers were not
    // reloaded.
    EXPECT_STREQ(first->vertexSource.data(), ExpectedText(RES_HEARTS_VERTEX_SHADER, 16384).c_str());
}

// Names have to match exactly.
TEST(GLFWProgramManagerTest, ProgramsAreFoundByTheirOwnNamesOnly) {
    GLFWProgramManager manager;
    EXPECT_EQ(manager.GetProgram("BackgroundProgram"), nullptr);
    manager.AddProgram("BackgroundProgram", RES_HEARTS_VERTEX_SHADER, RES_HEARTS_FRAGMENT_SHADER);
    manager.AddProgram("Plain", TEST_PLAIN_VERTEX, TEST_PLAIN_FRAGMENT);
    ASSERT_NE(manager.GetProgram("BackgroundProgram"), nullptr);
    ASSERT_NE(manager.GetProgram("Plain"), nullptr);
    EXPECT_NE(manager.GetProgram("BackgroundProgram"), manager.GetProgram("Plain"));
    // The lookup is case sensitive, so a name that differs only in case finds nothing.
    EXPECT_EQ(manager.GetProgram("backgroundprogram"), nullptr);

    manager.UseProgram("Plain");
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), manager.GetProgram("Plain")->GetProgramId());

    // An unknown name leaves the current program as it was, rather than clearing it.
    manager.UseProgram("Unknown");  // changes nothing
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), manager.GetProgram("Plain")->GetProgramId());
    glUseProgram(0);
}

// The text convention, byte by byte: the buffer holds the text and four
// zeros, and nothing after them is touched.
TEST(LoadTextResourceTest, ReadsUpToTheTildeTheEndOrTheLimit) {
    // Each case checks the expected length against the convention first, and then checks the bytes
    // written into the buffer.
    const struct {
        const char* what;
        int id;
        std::size_t limit;
        std::size_t expectedLength;
    } cases[] = {
        {"hearts vertex text", RES_HEARTS_VERTEX_SHADER, 16384, ResourceText(RES_HEARTS_VERTEX_SHADER).size() - 3},  // "~\r\n"
        {"tilde inside the body", TEST_TILDE_IN_BODY_VERTEX, 16384, ResourceText(TEST_PLAIN_VERTEX).size() - 5},  // "//~\r\n"
        {"no tilde", TEST_NO_TILDE_FRAGMENT, 16384, ResourceText(TEST_NO_TILDE_FRAGMENT).size()},
        {"20,000 bytes before the tilde", TEST_LONG_VERTEX, 16384, 16384},
        {"exactly 16,384 bytes before the tilde", TEST_LIMIT_VERTEX, 16384, 16384},
        {"small limit", TEST_PLAIN_VERTEX, 10, 10},
        {"missing resource", TEST_MISSING_TEXT, 16384, 0},
    };
    // The buffer is filled with 0x55, which is neither zero nor a tilde, so any byte written past
    // the four zeros shows up.
    const char kUntouched = 0x55;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The buffer has limit + 4 bytes for the text and its zeros, plus 16 spare bytes that must
        // stay untouched.
        std::vector<char> buffer(c.limit + 4 + 16, kUntouched);
        // LoadTextResource writes at most limit bytes of text and then four zeros. For example, a
        // limit of 10 writes 10 bytes and then zeros at bytes 10 to 13.
        GLFWProgram::LoadTextResource(c.id, buffer.data(), c.limit);
        const std::string expected = ExpectedText(c.id, c.limit);
        // A wrong expected length in the table fails here, before the buffer is read with it.
        ASSERT_EQ(expected.size(), c.expectedLength);
        EXPECT_EQ(std::string(buffer.data(), c.expectedLength), expected);
        // The four zeros start at the text's end. For a missing resource they start at byte 0.
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(buffer[c.expectedLength + i], '\0') << i;
        // This is an assert, so a single overwritten region is reported once rather than byte by
        // byte.
        for (std::size_t i = c.expectedLength + 4; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kUntouched) << i;
    }
}

// Texts cut by the convention still make working programs.
TEST(GLFWProgramTest, TextsCutByTheConventionCompile) {
    const struct {
        const char* what;
        int vertex;
        int fragment;
    } cases[] = {
        {"tilde inside the body", TEST_TILDE_IN_BODY_VERTEX, TEST_PLAIN_FRAGMENT},
        {"no tilde", TEST_PLAIN_VERTEX, TEST_NO_TILDE_FRAGMENT},
        {"longer than the limit", TEST_LONG_VERTEX, TEST_PLAIN_FRAGMENT},
        {"exactly the limit", TEST_LIMIT_VERTEX, TEST_PLAIN_FRAGMENT},
    };
    // Each cut text has to compile and link, and its stored copy has to end exactly where the
    // convention cuts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GLFWProgram program(c.vertex, c.fragment);
        EXPECT_EQ(ProgramParameter(program.GetProgramId(), GL_LINK_STATUS), GL_TRUE);
        // strlen stops at the first zero, so the lengths match only if no stray byte lies between
        // the text and its terminator.
        EXPECT_EQ(std::strlen(program.vertexSource.data()), ExpectedText(c.vertex, 16384).size());
        EXPECT_EQ(std::strlen(program.fragmentSource.data()), ExpectedText(c.fragment, 16384).size());
    }
}

// Standard error of a failed build, as the message boxes of the Linux build
// print them ("Debug: " and the text): the boxes' texts in order.
std::vector<std::string> ReadMessageBoxes(const std::string& stderrText) {
    const std::string prefix = "Debug: ";
    std::vector<std::string> boxes;
    // Text that does not start with the prefix yields no boxes at all.
    if (stderrText.compare(0, prefix.size(), prefix) != 0) return boxes;
    std::size_t start = prefix.size();
    while (true) {
        // Each box ends with the newline its printer adds, which the next
        // box's search finds in front of "Debug: ".
        const std::size_t next = stderrText.find("\n" + prefix, start);
        // The last box runs to the end of the text and loses only its final newline.
        if (next == std::string::npos) {
            std::string text = stderrText.substr(start);
            // Inner boxes keep every newline except the one in front of the next "Debug: ". That
            // is why a log ending in a blank line keeps one trailing newline.
            if (!text.empty() && text.back() == '\n') text.pop_back();
            boxes.push_back(text);
            return boxes;
        }
        boxes.push_back(stderrText.substr(start, next - start));
        // This skips the newline and the prefix. For "Debug: a\nDebug: b\n", the first search
        // finds 8, gives "a", and the next box starts at 16.
        start = next + 1 + prefix.size();
    }
}

// Exactly two boxes: a log that reports an error, then `message`.
testing::Matcher<const std::string&> LogThenMessage(const std::string& message) {
    // message is captured by value, so the matcher stays valid after this function returns.
    return testing::Truly([message](const std::string& text) {
        const std::vector<std::string> boxes = ReadMessageBoxes(text);
        // The log only has to contain a lowercase "error", while the second box has to match the
        // message exactly.
        return boxes.size() == 2 && boxes[0].find("error") != std::string::npos && boxes[1] == message;
    });
}

// Each case shows one parsing rule: a multi-line log keeps its inner newlines, a single box,
// several short boxes, and text without the prefix.
TEST(GLFWProgramFailureTest, MessageBoxesAreReadFromStandardError) {
    const struct {
        const char* text;
        std::vector<std::string> boxes;
    } cases[] = {
        {"Debug: 0:4(30): error: x\n0:5(1): error: y\n\nDebug: Fragment shader compilation error\n",
         {"0:4(30): error: x\n0:5(1): error: y\n", "Fragment shader compilation error"}},
        {"Debug: Vertex shader compilation error\n", {"Vertex shader compilation error"}},
        {"Debug: a\nDebug: b\nDebug: c\n", {"a", "b", "c"}},
        {"something else\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadMessageBoxes(c.text), c.boxes) << c.text;
}

TEST(GLFWProgramFailureTest, CompileAndLinkFailuresShowTheLogAndEndWithExitCodeZero) {
    // With the threadsafe style, the child re-runs the test binary up to this statement instead of
    // forking this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        int vertex;
        int fragment;
        const char* message;
    } cases[] = {
        {"broken fragment shader", TEST_PLAIN_VERTEX, TEST_BROKEN_FRAGMENT, "Fragment shader compilation error"},
        {"broken vertex shader", TEST_BROKEN_VERTEX, TEST_PLAIN_FRAGMENT, "Vertex shader compilation error"},
        // The fragment shader is never compiled after the vertex shader failed.
        {"both broken", TEST_BROKEN_VERTEX, TEST_BROKEN_FRAGMENT, "Vertex shader compilation error"},
        {"missing vertex text", TEST_MISSING_TEXT, TEST_PLAIN_FRAGMENT, "Vertex shader compilation error"},
        {"no fragment main", TEST_PLAIN_VERTEX, TEST_NO_MAIN_FRAGMENT, "Shader program link error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor itself has to end the child with code 0 after showing its two boxes.
        // Returning normally would fail the check.
        EXPECT_EXIT(GLFWProgram(c.vertex, c.fragment), testing::ExitedWithCode(0), LogThenMessage(c.message));
    }
}

}  // namespace
