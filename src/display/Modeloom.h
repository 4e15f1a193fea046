// The display-mode library.
//
// Not built yet: only the start-up call is here; it logs that the library is
// not there yet.
#pragma once

bool InitializeModeloom();
