#include "GLTestContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <string>

#include "PlatformGLContext.h"

namespace {

std::string failure;

// The game's own screen size, the largest drawing area of any test.
constexpr int kLargestWidth = 1280;
constexpr int kLargestHeight = 1024;

platform::PlatformGLContext& SharedContext()
{
    static platform::PlatformGLContext context;
    return context;
}

} // namespace

bool GLTestContext::Acquire(int width, int height, bool visible)
{
    platform::PlatformGLContext& context = SharedContext();
    if (!context.IsCreated())
    {
        platform::PlatformGLContext::KeepDriverLoaded();
        // One drawable serves every test of the process, whichever asks first:
        // it is made as large as the largest any test draws into, so a test
        // asking for less still reads back every pixel it drew.
        platform::GLContextRequest request;
        request.width = static_cast<uint32_t>(std::max(width, kLargestWidth));
        request.height = static_cast<uint32_t>(std::max(height, kLargestHeight));
        request.hidden = !visible;
        request.title = "Orvex Saltra test";
        if (!context.Create(request))
        {
            failure = platform::PlatformGLContext::LastError();
            return false;
        }
    }
    failure.clear();
    return context.Attach();
}

bool GLTestContext::Release()
{
    if (SharedContext().IsCreated())
        SharedContext().Detach();
    return !platform::PlatformGLContext::HasCurrentContext();
}

void GLTestContext::Swap()
{
    if (SharedContext().IsCreated())
        SharedContext().Swap();
}

const char* GLTestContext::FailureText()
{
    return failure.c_str();
}

std::vector<uint8_t> GLTestContext::ReadTexture(uint32_t textureID, int* width, int* height)
{
    GLint w = 0, h = 0;
    glBindTexture(GL_TEXTURE_2D, textureID);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
    std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 4);
    if (!bytes.empty())
    {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    }
    return bytes;
}
