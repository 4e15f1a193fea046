// A small GLSL program for a drawing path that one fixed-function pass per
// texture would make costly (several blended passes over the same pixels).
//
// The game draws with the fixed-function pipeline; a program is an optional
// faster path beside it. Build compiles and links a program in the context
// current now, when that context runs GLSL (OpenGL 2.0 or later, its entry
// points found); otherwise it logs why and answers false, and the caller keeps
// its fixed-function path. A program belongs to the context it was built in:
// Ready() tells whether it is usable in the current one, so a caller builds
// it again after the context was made anew. Compile and link errors go to the
// trace log with the driver's words. Main thread only.
#pragma once

#include <cstdint>

class GLShaderProgram
{
public:
    GLShaderProgram() = default;
    ~GLShaderProgram() = default;
    GLShaderProgram(const GLShaderProgram&) = delete;
    GLShaderProgram& operator=(const GLShaderProgram&) = delete;

    // Whether the current context can run programs (version and entry points).
    static bool Available();

    // Compiles both stages from source and links them; the samplers named in
    // `samplers` (null-terminated list, may be null) are set to texture units
    // 0, 1, 2 … in their order. A program built before in another context is
    // forgotten (that context owns and frees it).
    bool Build(const char* vertexSource, const char* fragmentSource, const char* const* samplers);
    // Built in the context current now.
    bool Ready() const;
    // Makes it the current program; false (and nothing changed) when not Ready.
    bool Use() const;
    // Back to the fixed-function pipeline.
    static void UseNone();

private:
    uint32_t program = 0;
    void* context = nullptr;
};
