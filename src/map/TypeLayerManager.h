// The data manager of type layer records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the type layer manager is not there yet.
#pragma once

#include <cstdint>

class TypeLayerManager
{
public:
    static TypeLayerManager* typeLayerManager;

    TypeLayerManager();
    ~TypeLayerManager();
    TypeLayerManager(const TypeLayerManager&) = delete;
    TypeLayerManager& operator=(const TypeLayerManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern TypeLayerManager typeLayerManager;
