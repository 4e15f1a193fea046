// The pool of floaters.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the floater list is not there yet.
#pragma once

#include <cstdint>

class FloaterList
{
public:
    static FloaterList* floaterList;

    FloaterList();
    ~FloaterList();
    FloaterList(const FloaterList&) = delete;
    FloaterList& operator=(const FloaterList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern FloaterList floaterList;
