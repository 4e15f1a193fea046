// The pool of clouds.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the cloud list is not there yet.
#pragma once

#include <cstdint>

class CloudList
{
public:
    static CloudList* cloudList;

    CloudList();
    ~CloudList();
    CloudList(const CloudList&) = delete;
    CloudList& operator=(const CloudList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern CloudList cloudList;
