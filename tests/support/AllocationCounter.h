#pragma once

#include <cstddef>

// Heap allocations through operator new in this test program so far.
std::size_t AllocationsSoFar();
