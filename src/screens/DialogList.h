// The dialog definitions of the screens.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the dialog list is not there yet.
#pragma once

#include <cstdint>

class MResourceFile;

class DialogList
{
public:
    static DialogList* dialogList;

    DialogList();
    ~DialogList();
    DialogList(const DialogList&) = delete;
    DialogList& operator=(const DialogList&) = delete;

    // Empties the list and zeroes both offsets.
    bool Initialize();
    // Reads one dialog from an open container.
    bool AddNewDialog(MResourceFile* file, uint32_t dialogID);

    int32_t initialized = 0;
    // Added to the bounds of every control of every dialog built afterwards.
    double dialogXOffset = 0.0;
    double dialogYOffset = 0.0;
};

extern DialogList dialogList;
