// Finding the font files of this machine at run time.
//
// FindFontFile() asks fontconfig's fc-match for `pattern` (e.g.
// "DejaVu Sans:style=Book") first and takes its answer only when it is the
// file asked for (fc-match answers with a fallback face for unknown names);
// otherwise the usual font folders (the system's, the local ones and the
// user's) are searched for `fileName` (e.g. "DejaVuSans.ttf"). Empty when the
// file is nowhere. Nothing is fetched.
#pragma once

#include <string>

namespace platform {

std::string FindFontFile(const char* pattern, const char* fileName);

} // namespace platform
