// The dialogs of the screens, loaded once at start-up: at most 50
// DialogDefinition entries, each known by its 16-bit dialog id, and the
// current one that the dialog runtime copies its controls from.
//
// Start-up initializes the list, sets its offsets (where the 800 x 600 dialog
// area sits in the game area) and adds every dialog from "Dialogs.orvx";
// the offsets of the list at the time a dialog is built are the ones it keeps.
// A dialog that was not preloaded cannot be built later (there are no
// platform dialog templates): SetUpDialog of such an id fails. Main thread only.
#pragma once

#include <cstdint>

#include "DialogDefinition.h"

class MResourceFile;

class DialogList
{
public:
    static constexpr int32_t kMaxDialogs = 50;

    static DialogList* dialogList;

    DialogList();
    ~DialogList();
    DialogList(const DialogList&) = delete;
    DialogList& operator=(const DialogList&) = delete;

    // Empties the list (the built dialogs are freed when rebuilt) and zeroes
    // both offsets; always true.
    bool Initialize();
    // Loads dialog `id` from an open container unless the list holds it
    // already. An entry whose build fails stays counted, with no controls.
    bool AddNewDialog(MResourceFile* file, unsigned long id);
    // The same through the fallback builder (which fails here).
    bool AddNewDialog(int16_t id);
    // Makes dialog `id` current, building it through the fallback when the
    // list does not hold it.
    bool SetUpDialog(int16_t id);
    // The entry of a dialog id, or null.
    DialogDefinition* FindDialog(int16_t id);

    DialogDefinition* currentDialog = nullptr;
    int32_t dialogCount = 0;
    DialogDefinition dialogs[kMaxDialogs];
    double xOffset = 0.0;
    double yOffset = 0.0;
};

extern DialogList dialogList;
