// SDL2_ttf, opened at run time the first time a window draws text.
//
// Only the display choice dialog draws text with it, and most runs never show
// the dialog: linked at build time, the library and the ones it needs
// (FreeType, HarfBuzz, GLib and theirs) would be loaded and bound before
// main() on every start. It is opened with dlopen(RTLD_LAZY | RTLD_LOCAL)
// under the soname of the header's major version; without it the dialog is
// drawn in its built-in face.
#pragma once

#include <SDL_ttf.h>

#include <string>

namespace platform {

#define ORVEX_FONT_ENTRY_POINTS(X)                                                                                     \
    X(Init)                                                                                                            \
    X(Quit)                                                                                                            \
    X(OpenFont)                                                                                                        \
    X(CloseFont)                                                                                                       \
    X(SetFontHinting)                                                                                                  \
    X(SizeUTF8)                                                                                                        \
    X(FontHeight)                                                                                                      \
    X(RenderUTF8_Blended)

struct FontEntryPoints
{
#define ORVEX_FONT_ENTRY_POINT_FIELD(name) decltype(&::TTF_##name) name = nullptr;
    ORVEX_FONT_ENTRY_POINTS(ORVEX_FONT_ENTRY_POINT_FIELD)
#undef ORVEX_FONT_ENTRY_POINT_FIELD
};

// The soname the header's version names ("libSDL2_ttf-2.0.so.0").
std::string FontLibrarySoname();

// Opens `soname` and looks every entry point up; false with the reason when
// the library cannot be opened or lacks one (nothing of it is kept then).
bool LoadFontEntryPoints(const char* soname, FontEntryPoints* table, std::string* reason);

// The library's entry points, opened on the first call (one attempt a run);
// null when it could not be, with FontLibraryFailureSoFar() saying why.
const FontEntryPoints* FontLibrary();
// Why the library could not be opened; empty when it was, or when nothing
// has asked for it yet (asking does not open it).
const std::string& FontLibraryFailureSoFar();

} // namespace platform
