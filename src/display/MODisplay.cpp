/*
 * Pairs malloc with free for display objects; a null result skips the constructor.
 */
#include "MODisplay.h"

#include <cstdlib>

void* MODisplay::operator new(std::size_t size) noexcept
{
    return std::malloc(size);
}

void MODisplay::operator delete(void* memory) noexcept
{
    std::free(memory);
}
