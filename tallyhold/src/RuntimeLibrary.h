// Opening a library the score library calls at run time instead of linking it.
#pragma once

#include <string>

namespace tallyhold {

// dlopen(RTLD_LAZY | RTLD_LOCAL): of the functions the library and its
// dependencies import, only those a call reaches are ever bound, and its
// symbols stay out of the program's. The handle, or null with the loader's
// reason in `reason`.
void* OpenRuntimeLibrary(const char* soname, std::string* reason);

} // namespace tallyhold
