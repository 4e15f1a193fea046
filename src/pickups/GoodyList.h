// The pool of goodies.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the goody list is not there yet.
#pragma once

#include <cstdint>

class GoodyList
{
public:
    static GoodyList* goodyList;

    GoodyList();
    ~GoodyList();
    GoodyList(const GoodyList&) = delete;
    GoodyList& operator=(const GoodyList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
    // The carrier link: when set, every goody started follows the carrier.
    int32_t carrierLinked = 0;
    const int32_t* carrierActive = nullptr;
    const double* carrierX = nullptr;
    const double* carrierY = nullptr;
};

extern GoodyList goodyList;
