// The goodies the player carries instead of using them at once: goodies
// whose record marks them as inventory goodies. Up to 100 entries, one per
// kind with its count, in the order their kinds were first added, and a
// selected entry; the player moves the selection and uses the selected goody
// with the goody commands of the world step, which then applies it.
//
// It draws itself in the information panel as a strip of goody pictures that
// glides under a fixed selection frame. Saved games read its first entries
// by resource ID and give them back the same way.
//
// The world owns it (`World::inventory`) and hands it to whom it serves
// (the saved games get it from the start-up); main thread only; nothing here
// allocates.
#pragma once

#include <cstdint>

class Goody;
class GoodyManager;
class SpriteImage;
class SpriteManager;
class TextRenderer;
class VideoTimer;
struct WorldTables;

class GoodyInventory
{
public:
    static constexpr uint32_t kMaxEntries = 100;
    static constexpr uint32_t kNone = 99999999;
    // The selection frame's sprite, set at every level start.
    static constexpr uint32_t kFrameSpriteID = 53055;

    struct Entry
    {
        uint32_t count = 0;
        uint32_t goodyIndex = kNone;
        SpriteImage* picture = nullptr;
    };

    GoodyInventory();
    ~GoodyInventory();
    GoodyInventory(const GoodyInventory&) = delete;
    GoodyInventory& operator=(const GoodyInventory&) = delete;

    // Binds the video timer, sprite manager, goody manager and text renderer.
    bool Initialize();
    // Empties every entry and sets the layout back to the constructor's (a new game).
    void Empty();
    // The layout of a level: the frame sprite, its place, spacing and
    // scroll time; then the pictures refreshed (UpdateExternalReferences).
    void SetUpForLevel();

    // A goody just picked up: false when it is no inventory goody (the
    // caller applies it at once). True when it was stored, and also when it
    // was taken but lost (its kind at its maximum, or 100 kinds held).
    bool AddGoody(const Goody* goody, uint32_t count);
    // Goodies of a kind by resource ID (saved games); false when the kind is
    // unknown or no inventory goody.
    bool AddGoody(uint32_t goodyID, uint32_t count);
    // Takes one goody of the selected entry: its goody resource index, or
    // kNone when nothing is selected.
    uint32_t UseGoody();
    void NextGoody();
    void PrevGoody();
    // Entry `slot` as a goody resource ID and count, for the saved games;
    // false (nothing written) for a slot past the entries or an unknown kind.
    bool GetGoodyInformation(uint32_t slot, uint32_t* goodyID, uint32_t* count) const;

    // Glides the strip toward the selection; once per world step.
    void Update();
    // The strip and the frame; once per frame from the information panel.
    void Draw() const;
    // Resolves the goody pictures anew and gives every entry its goody's main picture.
    void UpdateExternalReferences();

    int32_t initialized = 0;
    // The world's clock the strip glides by, lent by the world that holds
    // the inventory; without one the inventory is not made ready.
    const VideoTimer* videoTimer = nullptr;
    SpriteManager* spriteManager = nullptr;
    GoodyManager* goodyManager = nullptr;
    // The world's table the records are read from, set by the start-up before
    // Initialize; without one the inventory cannot be made ready.
    const WorldTables* tables = nullptr;
    TextRenderer* textRenderer = nullptr;

    uint32_t numberEntries = 0;
    int32_t selectedEntry = 0;
    double scrollPosition = 0.0;
    Entry entries[kMaxEntries];
    uint32_t frameSpriteID = kNone;
    SpriteImage* frameSprite = nullptr;
    double x = 0.0, y = 0.0;
    double spacing = 64.0;
    double scrollTime = 0.5;

private:
    // Stores `count` goodies of a kind: the steps both AddGoody forms share.
    bool AddEntry(uint32_t goodyIndex, uint32_t maximumCarried, SpriteImage* picture, uint32_t count);
};
