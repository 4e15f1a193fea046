/*
 * Runs small GLSL programs beside the fixed-function pipeline. The driver's entry points are
 * looked up through the platform context and kept in one process-wide table, which the methods
 * below share. Build turns two source texts into a linked program, gives its samplers their
 * texture units and records the program with its context only when all of that has worked. Use
 * goes through Ready, which checks the record against the context current now, and UseNone leads
 * back to the fixed-function passes.
 */
#include "GLShaderProgram.h"

#include <GL/gl.h>

#include <cstdio>

#include "Logger.h"
#include "PlatformGLContext.h"

namespace {

constexpr GLenum kVertexShader = 0x8B31;   // GL_VERTEX_SHADER
constexpr GLenum kFragmentShader = 0x8B30; // GL_FRAGMENT_SHADER
constexpr GLenum kCompileStatus = 0x8B81;  // GL_COMPILE_STATUS
constexpr GLenum kLinkStatus = 0x8B82;     // GL_LINK_STATUS

// The OpenGL 2.0 entry points a program needs, found once per process (the
// driver's addresses do not depend on the context).
struct EntryPoints
{
    GLuint (*createShader)(GLenum) = nullptr;
    void (*shaderSource)(GLuint, GLsizei, const char* const*, const GLint*) = nullptr;
    void (*compileShader)(GLuint) = nullptr;
    void (*getShaderiv)(GLuint, GLenum, GLint*) = nullptr;
    void (*getShaderInfoLog)(GLuint, GLsizei, GLsizei*, char*) = nullptr;
    void (*deleteShader)(GLuint) = nullptr;
    GLuint (*createProgram)() = nullptr;
    void (*attachShader)(GLuint, GLuint) = nullptr;
    void (*linkProgram)(GLuint) = nullptr;
    void (*getProgramiv)(GLuint, GLenum, GLint*) = nullptr;
    void (*getProgramInfoLog)(GLuint, GLsizei, GLsizei*, char*) = nullptr;
    void (*deleteProgram)(GLuint) = nullptr;
    GLboolean (*isProgram)(GLuint) = nullptr;
    void (*useProgram)(GLuint) = nullptr;
    GLint (*getUniformLocation)(GLuint, const char*) = nullptr;
    void (*uniform1i)(GLint, GLint) = nullptr;
    // Stays false unless every pointer above was found. Code must test it before calling through
    // the table, because an incomplete lookup leaves pointers null.
    bool complete = false;
};

template <class Function>
bool Find(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(platform::PlatformGLContext::GetProcAddress(name));
    return function != nullptr;
}

const EntryPoints& Entries()
{
    static EntryPoints entries;
    static bool looked = false;
    // Without a current context the empty table is returned and `looked` stays false, so a later
    // call tries again. Once made, the lookup is not repeated, even if it failed.
    if (!looked && platform::PlatformGLContext::HasCurrentContext())
    {
        looked = true;
        EntryPoints& e = entries;
        e.complete = Find(e.createShader, "glCreateShader") && Find(e.shaderSource, "glShaderSource") &&
                     Find(e.compileShader, "glCompileShader") && Find(e.getShaderiv, "glGetShaderiv") &&
                     Find(e.getShaderInfoLog, "glGetShaderInfoLog") && Find(e.deleteShader, "glDeleteShader") &&
                     Find(e.createProgram, "glCreateProgram") && Find(e.attachShader, "glAttachShader") &&
                     Find(e.linkProgram, "glLinkProgram") && Find(e.getProgramiv, "glGetProgramiv") &&
                     Find(e.getProgramInfoLog, "glGetProgramInfoLog") && Find(e.deleteProgram, "glDeleteProgram") &&
                     Find(e.isProgram, "glIsProgram") && Find(e.useProgram, "glUseProgram") &&
                     Find(e.getUniformLocation, "glGetUniformLocation") && Find(e.uniform1i, "glUniform1i");
    }
    return entries;
}

// The major version of the current context from its version string
// ("4.5 (Compatibility Profile) Mesa …", "2.1 …"); 0 when unreadable.
int MajorVersion()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    // The number must open the string: "4.5" gives 4, while "OpenGL ES 2.0" gives 0 and so counts
    // as too old.
    if (version == nullptr || std::sscanf(version, "%d.", &major) != 1)
        return 0;
    return major;
}

// Returns a shader the caller must delete, or 0 with nothing left behind.
GLuint Compile(const EntryPoints& e, GLenum stage, const char* source)
{
    const GLuint shader = e.createShader(stage);
    if (shader == 0)
        return 0;
    e.shaderSource(shader, 1, &source, nullptr);
    e.compileShader(shader);
    GLint compiled = GL_FALSE;
    e.getShaderiv(shader, kCompileStatus, &compiled);
    if (compiled != GL_TRUE)
    {
        char words[512] = "";
        e.getShaderInfoLog(shader, sizeof words, nullptr, words);
        LOG_FORMAT("A %s shader did not compile: %s", stage == kVertexShader ? "vertex" : "fragment", words);
        e.deleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

bool GLShaderProgram::Available()
{
    // The order matters: the version can be read only with a context, and the table counts only
    // once it is complete.
    return platform::PlatformGLContext::HasCurrentContext() && MajorVersion() >= 2 && Entries().complete;
}

bool GLShaderProgram::Build(const char* vertexSource, const char* fragmentSource, const char* const* samplers)
{
    // Forgetting the earlier result first means that each failure below leaves Ready() false.
    program = 0;
    context = nullptr;
    if (!Available())
    {
        LOG_MESSAGE("The drawing context runs no shader programs; the fixed-function passes are used.");
        return false;
    }
    const EntryPoints& e = Entries();
    // A failure passes down as 0: without a vertex stage no fragment stage is compiled, and
    // without both no program is created. The clean-up below then deletes just the stages that
    // exist.
    const GLuint vertex = Compile(e, kVertexShader, vertexSource);
    const GLuint fragment = vertex != 0 ? Compile(e, kFragmentShader, fragmentSource) : 0;
    const GLuint linked = fragment != 0 ? e.createProgram() : 0;
    if (linked != 0)
    {
        e.attachShader(linked, vertex);
        e.attachShader(linked, fragment);
        e.linkProgram(linked);
    }
    // The program keeps what it needs of its stages.
    if (vertex != 0)
        e.deleteShader(vertex);
    if (fragment != 0)
        e.deleteShader(fragment);
    if (linked == 0)
        return false;
    GLint status = GL_FALSE;
    e.getProgramiv(linked, kLinkStatus, &status);
    if (status != GL_TRUE)
    {
        char words[512] = "";
        e.getProgramInfoLog(linked, sizeof words, nullptr, words);
        LOG_FORMAT("A shader program did not link: %s", words);
        e.deleteProgram(linked);
        return false;
    }
    // glUniform1i writes to the program in use, so it is bound for this loop. A sampler the linked
    // program does not have is skipped but keeps its unit: of three names with the second missing,
    // the others get units 0 and 2.
    e.useProgram(linked);
    for (GLint unit = 0; samplers != nullptr && samplers[unit] != nullptr; ++unit)
        if (const GLint location = e.getUniformLocation(linked, samplers[unit]); location >= 0)
            e.uniform1i(location, unit);
    e.useProgram(0);
    program = linked;
    context = platform::PlatformGLContext::CurrentContext();
    return true;
}

bool GLShaderProgram::Ready() const
{
    // A non-zero program means Build found the entry points, so isProgram can be called. It also
    // catches a name that is dead although the context pointer matches.
    return program != 0 && context != nullptr && context == platform::PlatformGLContext::CurrentContext() &&
           Entries().isProgram(program) == GL_TRUE;
}

bool GLShaderProgram::Use() const
{
    if (!Ready())
        return false;
    Entries().useProgram(program);
    return true;
}

void GLShaderProgram::UseNone()
{
    if (Entries().complete)
        Entries().useProgram(0);
}
