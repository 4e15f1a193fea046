// What the OpenGL implementation of the current context is, and which of the
// four extensions the texture code cares about it offers.
//
// One instance, the global `mGLProperties`, reached through
// `MGLProperties::mGLProperties`. `Initialize` reads the context that is
// current at the time (the drawing context calls it right after making its
// own context current) and refuses a second call.
#pragma once

#include <cstdint>

#include "MString.h"

class MGLProperties
{
public:
    static MGLProperties* mGLProperties;

    MGLProperties();
    ~MGLProperties();
    MGLProperties(const MGLProperties&) = delete;
    MGLProperties& operator=(const MGLProperties&) = delete;

    bool Initialize();
    // Plain substring test of the extension list (a name that is part of a
    // listed one counts); initialises first when needed.
    bool IsExtensionSupported(const char* extensionName);

    // Test seam: fills the fields from given strings as Initialize does from
    // the context's. Any of the texts may be null (a missing string).
    bool InitializeFromStrings(const char* vendor, const char* renderer, const char* version,
                               const char* extensions, int32_t textureUnits);

    int32_t initialized = 0;
    MString vendorString;
    MString rendererString;
    MString fullVersionString;
    MString shortVersionString;
    MString extensionsString;
    int32_t hasMultitexture = 0;
    int32_t multitextureUnits = 0;
    int32_t hasTextureEdgeClamp = 0;
    int32_t hasClientStorage = 0;
    int32_t hasTextureRectangle = 0;
};

extern MGLProperties mGLProperties;

// Writes "OpenGL extensions ....... " and the list with one name per line,
// each further line indented by 26 blanks; shared by the drawing context's report.
void WriteExtensionListToLog(const char* extensions);
