// What the dialog tests share: a 1024 x 768 game area (dialog offsets 112 and
// 84) on the global display control and GL buffer, a sprite manager of their
// own, dialogs written into a container and added to the dialog list, a
// recorder of the interface sounds, and synthetic input events. Everything
// global is put back at the end.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DialogResource.h"
#include "MEventQueue.h"
#include "OpenedContainer.h"
#include "SpriteManager.h"

class DialogTestFixture : public ::testing::Test
{
public:
    static constexpr uint32_t kWidth = 1024, kHeight = 768;

    // The interface sounds played since the last Clear.
    static std::vector<uint32_t> sounds;

protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the dialogs (id and controls) into a container in `byteOrder`
    // and adds each to the dialog list; false when one is refused.
    bool AddDialogs(const std::vector<std::pair<uint32_t, std::vector<DialogControlProperties>>>& dialogs,
                    int byteOrder = ResourceLayout::kBigEndian);
    // Queues one event for the next UpdateDialogControls (positions are
    // window pixels, which map one to one onto the game area here).
    static void Queue(MEventStructure event);
    static void MouseDown(int x, int y, uint32_t modifier = 0);
    static void MouseUp(int x, int y);
    static void MouseMove(int x, int y);
    static void MouseDrag(int x, int y);
    static void Key(uint32_t key, uint32_t modifier = 0);
    // One frame: the activation result; `hover` gets the control under the mouse.
    static int32_t Frame(int16_t* hover = nullptr);
    // The centre of a main-dialog control in window pixels.
    static void Centre(int16_t index, int* x, int* y);

    // The container of the last AddDialogs (each call writes one of its own).
    MResourceFile* DialogFile() { return containers.empty() ? nullptr : containers.back()->File(); }

    std::vector<std::unique_ptr<OpenedContainer>> containers;
    std::unique_ptr<SpriteManager> manager;
    SpriteManager* savedManager = nullptr;
    uint32_t savedWidth = 0, savedHeight = 0;
    double savedXOffset = 0.0, savedYOffset = 0.0;
    int16_t savedArea[4] = {};
    uint32_t savedAreaWidth = 0, savedAreaHeight = 0;
    bool haveContext = false;
    int32_t savedByteOrder = 0;
    void (*savedSoundPlayer)(uint32_t) = nullptr;
};

// A control record in the dialog area's coordinates.
DialogControlProperties Control(int32_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                const char* text = "", const char* properties = "");
