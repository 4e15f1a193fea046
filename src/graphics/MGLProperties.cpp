/*
 * Reads the description of the current OpenGL context once, logs it and derives the extension
 * flags from it. Initialize gathers the strings and the texture unit count from the context and
 * hands them to InitializeFromStrings, which fills the fields. Extension queries are then answered
 * from the stored list, not from OpenGL. The `initialized` field guards both ways in, and nothing
 * here clears it, so the first successful read stands.
 */
#include "MGLProperties.h"

#include <GL/gl.h>

#include <cstring>
#include <string>

#include "Logger.h"
#include "PlatformGLContext.h"

MGLProperties* MGLProperties::mGLProperties = nullptr;
MGLProperties mGLProperties;

namespace {

const char* GLText(GLenum name)
{
    return reinterpret_cast<const char*>(glGetString(name));
}

} // namespace

void WriteExtensionListToLog(const char* extensions)
{
    if (!LoggerActive() || extensions == nullptr)
        return;
    std::string text = "OpenGL extensions ....... ";
    for (const char* p = extensions; *p != '\0'; ++p)
    {
        // Each blank starts a new indented line, so "A B" gives two lines with B under A.
        if (*p == ' ')
            text += "\n                          ";
        else
            text += *p;
    }
    text += "\n";
    Logger::logger->WriteToLogFile(text.c_str());
}

MGLProperties::MGLProperties()
{
    // Inside the class this name means the static pointer, not the global object it shares its
    // name with. The pointer's null is set before any constructor runs, so it cannot overwrite
    // this address.
    mGLProperties = this;
}

MGLProperties::~MGLProperties() = default;

bool MGLProperties::Initialize()
{
    TRACE_FUNCTION();
    if (initialized)
    {
        LOG_MESSAGE("The OpenGL properties object has already been initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (!platform::PlatformGLContext::HasCurrentContext())
    {
        // Reading without a context would record empty strings for good.
        LOG_MESSAGE("No OpenGL context is current, so its properties cannot be read.");
        TRACE_FAILURE();
        return false;
    }
    GLint units = 0;
    // The count survives only when no error at all is pending, including one left by earlier
    // calls. The bound of 8 ends the loop even if errors keep coming.
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    // A context without the query reports an error; the unit count stays 0.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i)
        units = 0;
    return InitializeFromStrings(GLText(GL_VENDOR), GLText(GL_RENDERER), GLText(GL_VERSION),
                                 GLText(GL_EXTENSIONS), units);
}

bool MGLProperties::InitializeFromStrings(const char* vendor, const char* renderer,
                                          const char* version, const char* extensions,
                                          int32_t textureUnits)
{
    TRACE_FUNCTION();
    if (initialized)
    {
        LOG_MESSAGE("The OpenGL properties object has already been initialized.");
        TRACE_FAILURE();
        return false;
    }
    // Set before the fields are filled and whatever the strings hold: null texts also count as the
    // one permitted read.
    initialized = 1;
    vendorString.Assign(vendor != nullptr ? vendor : "");
    rendererString.Assign(renderer != nullptr ? renderer : "");
    fullVersionString.Assign(version != nullptr ? version : "");
    LOG_FORMAT("OpenGL vendor ........... %s", vendorString.Data());
    LOG_FORMAT("OpenGL renderer ......... %s", rendererString.Data());
    LOG_FORMAT("OpenGL full version ..... %s", fullVersionString.Data());
    // Cuts at the first blank: in "2.1 Mesa" it is at index 3, leaving "2.1".
    shortVersionString = fullVersionString.SubString(0, fullVersionString.Index(" "));
    LOG_FORMAT("OpenGL short version .... %s", shortVersionString.Data());
    extensionsString.Assign(extensions != nullptr ? extensions : "");

    struct Flag
    {
        const char* name;
        int32_t* flag;
    };
    const Flag flags[] = {
        {"GL_ARB_multitexture", &hasMultitexture},
        {"GL_SGIS_texture_edge_clamp", &hasTextureEdgeClamp},
        {"GL_APPLE_client_storage", &hasClientStorage},
        {"GL_EXT_texture_rectangle", &hasTextureRectangle},
    };
    for (const Flag& f : flags)
    {
        *f.flag = extensionsString.Index(f.name) >= 0 ? 1 : 0;
        if (*f.flag)
            LOG_FORMAT("This video card supports %s.", f.name);
        else
            LOG_FORMAT("This video card does not support %s.", f.name);
        // The unit count is stored whether or not the extension was found, so test hasMultitexture
        // as well.
        if (f.flag == &hasMultitexture)
        {
            multitextureUnits = textureUnits;
            LOG_FORMAT("Number of multitexture units is %d.", multitextureUnits);
        }
    }
    if (extensionsString.Length() > 0)
        WriteExtensionListToLog(extensionsString.Data());
    return true;
}

bool MGLProperties::IsExtensionSupported(const char* extensionName)
{
    TRACE_FUNCTION();
    // A failed read leaves `initialized` at 0, so a later call tries again; until then false can
    // also mean that no context was current.
    if (!initialized && !Initialize())
    {
        TRACE_FAILURE();
        return false;
    }
    if (extensionName == nullptr || extensionName[0] == '\0')
        return false;
    return extensionsString.Index(extensionName) >= 0;
}
