/*
 * Keeps the carried goodies as a packed array of entries, adds to and takes from it, and draws it
 * as a sliding strip. Both AddGoody forms reduce a goody to the same few values through KindOf and
 * meet in AddEntry, which merges by resource index. UseGoody, NextGoody and PrevGoody work on
 * selectedEntry, while Update moves scrollPosition after it and Draw places the pictures by
 * scrollPosition. The clock and the tables must be set before Initialize, and SetUpForLevel has to
 * follow it to find the frame sprite and the pictures.
 */
#include "GoodyInventory.h"

#include <cmath>
#include <cstdio>

#include "GameGlobals.h"
#include "Goody.h"
#include "GoodyManager.h"
#include "Logger.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "TextRenderer.h"
#include "VideoTimer.h"
#include "WorldTables.h"

namespace {

// What the inventory keeps of a goody kind: whether it is carried at all,
// how many of it, and the picture the strip shows for it.
struct InventoryKind
{
    bool carried = false;
    uint32_t maximumCarried = 0;
    SpriteImage* picture = nullptr;
};

// Without a record or images the result stays at its defaults, so carried is false and both
// AddGoody forms refuse the goody.
InventoryKind KindOf(const GoodyPropertiesResource* record, const GoodyImages* images)
{
    InventoryKind kind;
    if (record == nullptr || images == nullptr)
        return kind;
    kind.carried = record->inventoryFlag == 1;
    kind.maximumCarried = record->inventoryMaximum;
    // The inventory picture is optional; the goody's main sprite stands in for it.
    kind.picture = images->inventory != nullptr ? images->inventory : images->sprite;
    return kind;
}

SpriteImage* MainPicture(const GoodyManager* manager, uint32_t goodyIndex)
{
    const GoodyImages* images = manager != nullptr ? manager->GetGoodyImages(goodyIndex) : nullptr;
    return images != nullptr ? images->sprite : nullptr;
}

} // namespace

GoodyInventory::GoodyInventory() = default;

GoodyInventory::~GoodyInventory() = default;

bool GoodyInventory::Initialize()
{
    TRACE_FUNCTION();
    // Cleared first, so that a failed repeat call leaves AddGoody and UseGoody refusing instead of
    // working with half-renewed bindings.
    initialized = 0;
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the goody inventory.");
        return false;
    }
    spriteManager = SpriteManager::spriteManager;
    if (spriteManager == nullptr)
    {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        return false;
    }
    goodyManager = WorldTables::Records(tables, &WorldRecords::goodies);
    if (goodyManager == nullptr)
    {
        LOG_MESSAGE("The GoodyManager singleton pointer could not be obtained.");
        return false;
    }
    textRenderer = TextRenderer::textRenderer;
    if (textRenderer == nullptr)
    {
        LOG_MESSAGE("The TextRenderer singleton pointer could not be obtained.");
        return false;
    }
    initialized = 1;
    LOG_MESSAGE("Goody inventory initialization was successful.");
    return true;
}

// The bindings and the initialized flag stay, so a new game needs no second Initialize, but there
// is no frame sprite again until SetUpForLevel.
void GoodyInventory::Empty()
{
    for (Entry& entry : entries)
        entry = Entry{};
    frameSpriteID = kNone;
    frameSprite = nullptr;
    x = y = 0.0;
    spacing = 64.0;
    numberEntries = 0;
    selectedEntry = 0;
    scrollPosition = 0.0;
    scrollTime = 0.5;
}

// Entries, counts, selection and scroll position are left alone, so carried goodies outlast a
// change of level.
void GoodyInventory::SetUpForLevel()
{
    if (spriteManager != nullptr)
    {
        frameSpriteID = kFrameSpriteID;
        frameSprite = spriteManager->GetSpriteFromResourceID(kFrameSpriteID);
    }
    x = displayAreaWidth / 2.0;
    y = static_cast<double>(displayAreaHeight) - 64.0;
    spacing = 96.0;
    scrollTime = 0.25;
    UpdateExternalReferences();
}

bool GoodyInventory::AddEntry(uint32_t goodyIndex, uint32_t maximumCarried, SpriteImage* picture, uint32_t count)
{
    // Using up the last entry leaves selectedEntry at -1, so the first goody added must select
    // slot 0 again or UseGoody would keep returning kNone.
    if (numberEntries == 0)
    {
        entries[0] = Entry{count, goodyIndex, picture};
        numberEntries = 1;
        selectedEntry = 0;
        return true;
    }
    for (uint32_t i = 0; i < numberEntries; ++i)
        if (entries[i].goodyIndex == goodyIndex)
        {
            // Compared before adding: an entry one short of the maximum takes
            // the whole count. A goody beyond the maximum is taken and lost.
            if (entries[i].count < maximumCarried)
                entries[i].count += count;
            return true;
        }
    // A new kind beyond the last entry is taken and lost as well.
    if (numberEntries < kMaxEntries)
        entries[numberEntries++] = Entry{count, goodyIndex, picture};
    return true;
}

bool GoodyInventory::AddGoody(const Goody* goody, uint32_t count)
{
    if (initialized == 0 || goody == nullptr)
        return false;
    const InventoryKind kind = KindOf(&goody->properties, &goody->images);
    if (!kind.carried)
        return false;
    return AddEntry(goody->recordIndex, kind.maximumCarried, kind.picture, count);
}

bool GoodyInventory::AddGoody(uint32_t goodyID, uint32_t count)
{
    // The same values a goody of that kind would give, read from its record.
    uint32_t index = kNone;
    if (initialized == 0 || goodyManager == nullptr || !goodyManager->GetResourceIndex(goodyID, &index))
        return false;
    const InventoryKind kind = KindOf(goodyManager->GetGoodyRecord(index), goodyManager->GetGoodyImages(index));
    if (!kind.carried)
        return false;
    return AddEntry(index, kind.maximumCarried, kind.picture, count);
}

uint32_t GoodyInventory::UseGoody()
{
    // The selection is -1 after the only entry was used up.
    if (initialized == 0 || selectedEntry < 0 || static_cast<uint32_t>(selectedEntry) >= numberEntries)
        return kNone;
    const uint32_t slot = static_cast<uint32_t>(selectedEntry);
    uint32_t result = kNone;
    if (entries[slot].count > 0)
    {
        result = entries[slot].goodyIndex;
        entries[slot].count--;
    }
    // Later entries move down one slot, which keeps the array packed and in order. With three
    // entries and slot 1 used up, the old entry 2 lands in slot 1 and becomes the selected one;
    // with slot 2 used up, the selection drops to 1. An entry stored with count 0 is removed here
    // too, though kNone is returned for it.
    if (entries[slot].count == 0)
    {
        for (uint32_t i = slot; i + 1 < numberEntries; ++i)
            entries[i] = entries[i + 1];
        entries[numberEntries - 1] = Entry{};
        numberEntries--;
        if (selectedEntry >= static_cast<int32_t>(numberEntries))
            selectedEntry = static_cast<int32_t>(numberEntries) - 1;
    }
    return result;
}

// Stops at the last entry instead of wrapping round; the strip itself follows in Update.
void GoodyInventory::NextGoody()
{
    if (numberEntries > 0 && selectedEntry < static_cast<int32_t>(numberEntries) - 1)
        selectedEntry++;
}

void GoodyInventory::PrevGoody()
{
    if (numberEntries > 0 && selectedEntry >= 1)
        selectedEntry--;
}

// Both outputs are optional, and they are written only after every check has passed.
bool GoodyInventory::GetGoodyInformation(uint32_t slot, uint32_t* goodyID, uint32_t* count) const
{
    if (slot >= numberEntries || entries[slot].count == 0 || goodyManager == nullptr)
        return false;
    const uint32_t id = goodyManager->GetResourceIDFromIndex(entries[slot].goodyIndex);
    if (id == kNone)
        return false;
    if (goodyID != nullptr)
        *goodyID = id;
    if (count != nullptr)
        *count = entries[slot].count;
    return true;
}

void GoodyInventory::Update()
{
    const double target = static_cast<double>(selectedEntry);
    // Written as a negated comparison so that zero, negative and NaN scroll times all leave before
    // the divisions below.
    if (scrollPosition == target || !(scrollTime > 0.0))
        return;
    const double distance = std::fabs(target - scrollPosition);
    // Speed in entries per unit of frame time: at least one entry per scrollTime, and faster the
    // farther the strip lags. With scrollTime 0.25, a distance of 3 gives 12, while distances of 1
    // and 0.5 both give 4, so the end of a glide does not slow to a crawl.
    const double speed = std::fmax(1.0 / scrollTime, distance / scrollTime);
    const double frameTime = videoTimer != nullptr ? videoTimer->FrameDuration() : 0.0;
    const double move = speed * frameTime;
    // Landing exactly on the target prevents overshoot and lets the equality test above end the
    // glide.
    if (move >= distance)
        scrollPosition = target;
    else
        scrollPosition += target > scrollPosition ? move : -move;
}

void GoodyInventory::Draw() const
{
    if (numberEntries == 0)
        return;
    for (uint32_t i = 0; i < numberEntries; ++i)
    {
        const Entry& entry = entries[i];
        // The entry whose index equals scrollPosition sits at x. With x 400, spacing 96 and
        // scrollPosition 1, entries 0, 1 and 2 are drawn at 304, 400 and 496.
        const double ex = x - spacing * scrollPosition + spacing * i;
        if (entry.picture != nullptr)
        {
            // Chosen by selectedEntry, not by position, so the highlight changes at once while the
            // strip is still gliding.
            if (static_cast<int32_t>(i) == selectedEntry)
                entry.picture->Draw(ex, y, 0.0);
            else
                entry.picture->Draw(ex, y, 0.0, 0.8, PlayFieldDarken, 0.5);
        }
        // A single goody shows no number.
        if (entry.count > 1 && textRenderer != nullptr)
        {
            char number[16];
            std::snprintf(number, sizeof number, "%d", static_cast<int>(entry.count));
            textRenderer->DrawTextString(number, kOrvxBlueFont, ex + spacing / 4, y - spacing / 4, kScreenCoordinates,
                                         kJustifyCenter, 0.0, 1.0, 1.0, 0.0, 1.0);
        }
    }
    // Drawn last to lie over the pictures, and at x itself, so it stays put while the strip moves.
    // An empty inventory returned earlier and shows no frame.
    if (frameSprite != nullptr)
        frameSprite->Draw(x, y, 0.0);
}

void GoodyInventory::UpdateExternalReferences()
{
    if (goodyManager == nullptr)
        return;
    // The manager must refresh its images first, because the loop copies picture pointers out of
    // them.
    goodyManager->UpdateExternalReferences();
    // From the next level on every entry shows its goody's main picture.
    for (uint32_t i = 0; i < numberEntries; ++i)
        if (goodyManager->GetGoodyRecord(entries[i].goodyIndex) != nullptr)
            entries[i].picture = MainPicture(goodyManager, entries[i].goodyIndex);
}
