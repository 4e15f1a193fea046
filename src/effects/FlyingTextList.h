// The pool of flying texts.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the flying text list is not there yet.
#pragma once

#include <cstdint>

class FlyingTextList
{
public:
    static FlyingTextList* flyingTextList;

    FlyingTextList();
    ~FlyingTextList();
    FlyingTextList(const FlyingTextList&) = delete;
    FlyingTextList& operator=(const FlyingTextList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern FlyingTextList flyingTextList;
