/*
 * Holds the boss and teleporter placements of a map as an in-memory image of the stored record,
 * with a block of on flags and positions per type. Methods reach the blocks through a view chosen
 * by type, so one loop serves them all. Each block also has a summary flag, which is recomputed
 * after changes and lets picking and drawing skip empty types. Clearing, recomputing and loading
 * cover every stored slot, while placing, picking and the layer's drawing stop at the usable ones.
 * Set-up must succeed before placements can be changed, queried or saved.
 */
#include "BossLayer.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "Logger.h"
#include "MFile.h"
#include "SingletonLookup.h"
#include "TextRenderer.h"

using namespace BossLayerRecord;

namespace {

// Indexed with the type's value minus 1 in DrawBossLayer, so the order must follow the BossType
// values.
const char* const kLabelFormats[] = {"Ground boss %d", "Air boss %d",          "Snake boss %d",
                                     "Rogue %d",       "Extra ground boss %d", "Teleporter %d"};

// The order the loops walk the types in. It also settles ties when picking: at equal distance the
// earlier type wins. kNoType is left out, as it has no block.
constexpr BossLayer::BossType kTypes[] = {BossLayer::kGroundBoss, BossLayer::kAirBoss,
                                          BossLayer::kSnakeBoss,  BossLayer::kRogue,
                                          BossLayer::kExtraGroundBoss, BossLayer::kTeleporter};

// Emits four vertices only, so it must be called between glBegin(GL_QUADS) and glEnd.
void Quad(double x1, double y1, double x2, double y2)
{
    glVertex2d(x1, y1);
    glVertex2d(x2, y1);
    glVertex2d(x2, y2);
    glVertex2d(x1, y2);
}

// The order a stored record was written in, decided for it alone: every one
// of its flag words (0 or 1, another small number counting as off) is small
// read in that order, and above 0xFFFF read in the other. A record with every
// flag 0 (where nothing but the positions of empty slots depends on it) takes
// its container's order; one whose flags fit neither order is damaged, and
// false is returned.
bool StoredOrder(const uint8_t* data, bool* foreign)
{
    Record raw;
    // Copied out because the resource bytes need not be aligned for 32-bit reads. No length is
    // checked here; the caller must have done so.
    std::memcpy(&raw, data, sizeof raw);
    bool fitsHost = true, fitsOther = true;
    // A flag of 1 written in the host's order reads as 1, and swapped as 0x01000000, so only the
    // host order fits. Any nonzero word fits one order at most, as its low half becomes the high
    // half when swapped. One set flag therefore decides the record, and flags that disagree rule
    // out both orders.
    auto check = [&](uint32_t word) {
        fitsHost &= word <= 0xFFFFu;
        fitsOther &= __builtin_bswap32(word) <= 0xFFFFu;
    };
    auto checkBlock = [&](const auto& block) {
        check(block.anyPlacementOn);
        for (uint32_t flag : block.placementOn)
            check(flag);
    };
    checkBlock(raw.groundBoss);
    checkBlock(raw.airBoss);
    checkBlock(raw.snakeBoss);
    checkBlock(raw.rogue);
    checkBlock(raw.extraGroundBoss);
    checkBlock(raw.teleporter);
    // Both orders fit only when every flag is 0. The answer then rests on MFile's current state,
    // which must still describe the file this record came from.
    if (fitsHost && fitsOther)
        *foreign = MFile::currentEndianness != MFile::hostEndianness;
    else if (fitsHost || fitsOther)
        *foreign = fitsOther;
    else
        return false;
    return true;
}

} // namespace

// The number of slots in the record's block, for loops that must cover all of it. An unknown type
// gives 0, so such loops do nothing. The range test relies on the boss types having consecutive
// values.
uint32_t BossLayer::StoredSlots(BossType type)
{
    if (type == kTeleporter)
        return kStoredTeleporterSlots;
    return type >= kGroundBoss && type <= kExtraGroundBoss ? kStoredSlots : 0;
}

// The limit for slots a caller may place, query or pick. Slots from here up to StoredSlots are
// kept and saved but cannot be reached through those methods.
uint32_t BossLayer::UsableSlots(BossType type)
{
    if (type == kTeleporter)
        return kUsableTeleporterSlots;
    return type >= kGroundBoss && type <= kExtraGroundBoss ? kUsableSlots : 0;
}

// Returns pointers into `image`, not a copy, so writing through the view changes the layer itself.
// An unknown type gets an empty view, which callers must rule out by a slot bound or a null test
// before following its pointers.
BossLayer::Slots BossLayer::SlotsOf(BossType type)
{
    // Generic, so that one body serves blocks of different types and slot counts.
    auto view = [type](auto& block) {
        return Slots{&block.anyPlacementOn, block.placementOn, block.x, block.y, StoredSlots(type), UsableSlots(type)};
    };
    switch (type)
    {
    case kGroundBoss: return view(image.groundBoss);
    case kAirBoss: return view(image.airBoss);
    case kSnakeBoss: return view(image.snakeBoss);
    case kRogue: return view(image.rogue);
    case kExtraGroundBoss: return view(image.extraGroundBoss);
    case kTeleporter: return view(image.teleporter);
    default: return Slots{};
    }
}

uint32_t BossLayer::AnyPlacementOn(BossType type) const
{
    // Reads the summary flag as last computed and does not scan the slots.
    const Slots slots = SlotsOf(type);
    return slots.any != nullptr ? *slots.any : 0;
}

bool BossLayer::InitializeLayer()
{
    TRACE_FUNCTION();
    // Cleared first, so that a failed set-up leaves the layer not ready even if it was ready
    // before. The placements are not touched in that case.
    initialized = 0;
    if (!ObtainSingleton(textRenderer, TextRenderer::textRenderer,
                         "The TextRenderer singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    // The header words and the reserved bytes stay as they are.
    for (BossType type : kTypes)
    {
        Slots slots = SlotsOf(type);
        *slots.any = 0;
        for (uint32_t i = 0; i < slots.stored; ++i)
        {
            slots.on[i] = 0;
            slots.x[i] = slots.y[i] = 0.0f;
        }
    }
    // Must be set before the call below, which refuses to run on a layer that is not initialized.
    initialized = 1;
    ProcessBossLayer();
    return true;
}

// Rebuilds each type's summary flag from its slots. Picking and drawing skip a type whose flag is
// not 1, so a missed call after a change could hide placements or keep a stale flag.
void BossLayer::ProcessBossLayer()
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        TRACE_FAILURE();
        return;
    }
    // Every stored slot counts, the ones past the usable range too.
    for (BossType type : kTypes)
    {
        Slots slots = SlotsOf(type);
        *slots.any = 0;
        // Only a flag of exactly 1 counts as on, the same test that queries and drawing use.
        for (uint32_t i = 0; i < slots.stored; ++i)
            if (slots.on[i] == 1)
            {
                *slots.any = 1;
                break;
            }
    }
}

bool BossLayer::InitializeLayerFromResource(const MResource* resource)
{
    TRACE_FUNCTION();
    if (resource == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const uint8_t* data = resource->GetResourceDataPointer();
    if (data == nullptr)
    {
        LOG_MESSAGE("The resource was not initialized.");
        TRACE_FAILURE();
        return false;
    }
    // Nothing past a short record's end is read: it is refused and the layer left as it was.
    const uint32_t length = resource->GetResourceLength();
    // This must come before StoredOrder, which reads a whole record without knowing the length.
    if (length < kSize)
    {
        LOG_FORMAT("The boss layer resource is %d bytes long instead of %d.", static_cast<int>(length),
                   static_cast<int>(kSize));
        TRACE_FAILURE();
        return false;
    }
    bool foreign = false;
    if (!StoredOrder(data, &foreign))
    {
        LOG_MESSAGE("The boss layer resource's placement flags fit neither byte order: it is damaged.");
        TRACE_FAILURE();
        return false;
    }
    // All checks on the data are done, so the old placements may go. If the set-up fails now, the
    // layer stays not ready.
    initialized = 0;
    if (!InitializeLayer())
    {
        LOG_MESSAGE("Could not initialize the new layer.");
        TRACE_FAILURE();
        return false;
    }
    // The header is never a reason to refuse the record.
    RecordLayout::Read(data, length, kFields, foreign, image);
    // The summary flags just read from the record are replaced by ones computed from its slots, so
    // a record whose two disagree is still handled consistently.
    ProcessBossLayer();
    return true;
}

MResource* BossLayer::GetBossLayerResource(uint32_t resourceID, const char* description) const
{
    return GetLayerResource(resourceID, description, ResourceLayout::HostByteOrder());
}

// Saves the image in the byte order asked for. The unique_ptrs free the resource and the buffer on
// every early return; on success the resource is released and belongs to the caller.
MResource* BossLayer::GetLayerResource(uint32_t resourceID, const char* description, int byteOrder) const
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        TRACE_FAILURE();
        return nullptr;
    }
    std::unique_ptr<MResource> resource(new (std::nothrow) MResource);
    if (!resource)
    {
        LOG_MESSAGE("Could not allocate memory for a new resource.");
        TRACE_FAILURE();
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[kSize]);
    if (!bytes)
    {
        TRACE_FAILURE();
        return nullptr;
    }
    BossLayerRecord::Write(image, byteOrder, bytes.get());
    if (!resource->CreateResource(kType, resourceID, description, kSize, bytes.get()))
    {
        LOG_FORMAT("Could not create a resource with size %d bytes.", static_cast<int>(kSize));
        TRACE_FAILURE();
        return nullptr;
    }
    return resource.release();
}

bool BossLayer::GetBossPlacementOn(BossType type, uint32_t slot) const
{
    // Null outputs turn the location query into a plain test, so both share one definition of a
    // placed boss.
    return GetBossPlacementLocation(type, slot, nullptr, nullptr);
}

bool BossLayer::GetBossPlacementLocation(BossType type, uint32_t slot, double* x, double* y) const
{
    if (initialized == 0)
        return false;
    const Slots slots = SlotsOf(type);
    // The bound is tested first, which keeps `on` from being indexed out of range and covers
    // unknown types, whose view is empty. On a false result x and y are not written.
    if (slot >= slots.usable || slots.on[slot] != 1)
        return false;
    if (x != nullptr)
        *x = slots.x[slot];
    if (y != nullptr)
        *y = slots.y[slot];
    return true;
}

void BossLayer::SetBossPlacementOn(BossType type, uint32_t slot)
{
    if (initialized == 0)
        return;
    Slots slots = SlotsOf(type);
    if (slot < slots.usable)
    {
        // Only the flag is set: the boss appears at whatever position the slot still holds. Use
        // Place to set both.
        slots.on[slot] = 1;
        *slots.any = 1;
    }
    ProcessBossLayer();
}

void BossLayer::SetBossPlacementOff(BossType type, uint32_t slot)
{
    if (initialized == 0)
        return;
    Slots slots = SlotsOf(type);
    // The position stays in the slot, so turning the placement on again brings the boss back to
    // the same spot.
    if (slot < slots.usable)
        slots.on[slot] = 0;
    // The summary flag can't simply be cleared, since other slots of the type may still be on.
    ProcessBossLayer();
}

// Turns a slot on and sets its position, overwriting a boss already there, which is why adding and
// moving both come here. A slot past the usable range is ignored, and the result is still true: it
// tells only that the layer is initialized.
bool BossLayer::Place(BossType type, uint32_t slot, double x, double y)
{
    if (initialized == 0)
        return false;
    Slots slots = SlotsOf(type);
    if (slot < slots.usable)
    {
        *slots.any = 1;
        slots.on[slot] = 1;
        slots.x[slot] = static_cast<float>(x);
        slots.y[slot] = static_cast<float>(y);
    }
    ProcessBossLayer();
    return true;
}

bool BossLayer::AddNewBoss(BossType type, uint32_t slot, double x, double y)
{
    return Place(type, slot, x, y);
}

bool BossLayer::SetNewBossPosition(BossType type, uint32_t slot, double x, double y)
{
    return Place(type, slot, x, y);
}

bool BossLayer::ConvertPositionToBossLocation(double px, double py, double ox, double oy, BossType* type,
                                              uint32_t* slot) const
{
    if (initialized == 0)
        return false;
    // Pointer position plus view origin gives world units: px = 50 in a view starting at 400 is
    // world 450.
    const double wx = px + ox, wy = py + oy;
    double best = 1e9;
    BossType bestType = kNoType;
    uint32_t bestSlot = 0;
    for (BossType t : kTypes)
    {
        const Slots slots = SlotsOf(t);
        if (*slots.any != 1)
            continue;
        for (uint32_t i = 0; i < slots.usable; ++i)
        {
            if (slots.on[i] != 1)
                continue;
            const double distance = std::hypot(wx - slots.x[i], wy - slots.y[i]);
            // Strictly less, so of two bosses at the same distance the first one met is kept.
            if (distance < best)
            {
                best = distance;
                bestType = t;
                bestSlot = i;
            }
        }
    }
    // Also covers finding nothing, as `best` is then still 1e9. A boss at exactly kPickDistance is
    // still picked.
    if (best > kPickDistance)
        return false;
    if (type != nullptr)
        *type = bestType;
    if (slot != nullptr)
        *slot = bestSlot;
    return true;
}

bool BossLayer::DrawHighlightedBoss(double px, double py, double ox, double oy, BossType* type, uint32_t* slot,
                                    double scale) const
{
    BossType foundType = kNoType;
    uint32_t foundSlot = 0;
    // The pick goes into locals, and the caller's outputs are written only on a hit.
    if (!ConvertPositionToBossLocation(px, py, ox, oy, &foundType, &foundSlot))
        return false;
    if (type != nullptr)
        *type = foundType;
    if (slot != nullptr)
        *slot = foundSlot;
    DrawHighlightedBoss(foundType, foundSlot, ox, oy, scale);
    return true;
}

// Draws a square frame with four arms around one slot, in the colour the caller has set. Neither
// the slot's flag nor the usable range is checked, so a stored slot that is off can be highlighted
// too.
bool BossLayer::DrawHighlightedBoss(BossType type, uint32_t slot, double ox, double oy, double scale) const
{
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    const Slots slots = SlotsOf(type);
    // A slot past the stored ones has no position to show.
    if (slot < slots.stored && scale > 0.0)
    {
        // Line width in world units shrinks as the scale grows: scale 0.5 gives 4 and scale 2
        // gives 1. The test for scale > 0 above protects this division.
        const double w = 2.0 / scale;
        const double x = slots.x[slot] - ox, y = slots.y[slot] - oy;
        const double h = kSquareHalf, reach = kPickDistance;
        // The top and bottom bars span the full width and the side bars are shortened by w at both
        // ends, so the corners are not covered twice, which would show when blending.
        Quad(x - h, y + h - w, x + h, y + h);
        Quad(x - h, y - h + w, x - h + w, y + h - w);
        Quad(x - h, y - h, x + h, y - h + w);
        Quad(x + h - w, y - h + w, x + h, y + h - w);
        // The arms run from the frame out to kPickDistance, so their tips show how far from the
        // centre a pick still succeeds.
        Quad(x - w / 2, y - reach, x + w / 2, y - h);
        Quad(x - w / 2, y + h, x + w / 2, y + reach);
        Quad(x - reach, y - w / 2, x - h, y + w / 2);
        Quad(x + h, y - w / 2, x + reach, y + w / 2);
    }
    glEnd();
    return true;
}

// Draws a translucent yellow square and a label for each usable placement. Only the left and
// bottom bounds are used, as the view origin; nothing is skipped for lying outside the view.
void BossLayer::DrawBossLayer(double left, double /*right*/, double bottom, double /*top*/) const
{
    for (BossType t : kTypes)
    {
        const Slots slots = SlotsOf(t);
        if (*slots.any != 1)
            continue;
        for (uint32_t i = 0; i < slots.usable; ++i)
        {
            if (slots.on[i] != 1)
                continue;
            const double x = slots.x[i] - left, y = slots.y[i] - bottom;
            // Set again for every boss, because drawing the previous label needed texturing and
            // may have changed the colour.
            glDisable(GL_TEXTURE_2D);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glColor4d(1.0, 1.0, 0.0, 0.5);
            glBegin(GL_QUADS);
            Quad(x - kSquareHalf, y - kSquareHalf, x + kSquareHalf, y + kSquareHalf);
            glEnd();
            char label[32];
            // Labels count from 1, so slot 0 of the first type reads "Ground boss 1". The longest
            // format with a ten-digit number takes 29 bytes with its terminator, within the 32
            // available.
            std::snprintf(label, sizeof label, kLabelFormats[t - 1], static_cast<int>(i + 1));
            glEnable(GL_TEXTURE_2D);
            if (textRenderer != nullptr)
            {
                // Two copies in 0, 0, 0, shifted by one unit in opposite diagonal directions,
                // outline the label. The copy in 1, 1, 1 must come last to lie on top.
                const auto font = static_cast<TextRendererFontType>(2);
                textRenderer->DrawTextString(label, font, x - 1, y + 1, kScreenCoordinates, kJustifyCenter, 0, 0, 0,
                                             0, 1);
                textRenderer->DrawTextString(label, font, x + 1, y - 1, kScreenCoordinates, kJustifyCenter, 0, 0, 0,
                                             0, 1);
                textRenderer->DrawTextString(label, font, x, y, kScreenCoordinates, kJustifyCenter, 1, 1, 1, 0, 1);
            }
            glDisable(GL_TEXTURE_2D);
        }
    }
    // Texturing is left on for later drawing, even when no boss was drawn.
    glEnable(GL_TEXTURE_2D);
}

// Draws a 36 x 36 square centred on each usable placement. No colour or blend function is set, so
// the caller's apply, and texturing is left off on return.
void BossLayer::DrawBossLayerEdges(double left, double /*right*/, double bottom, double /*top*/) const
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    for (BossType t : kTypes)
    {
        const Slots slots = SlotsOf(t);
        if (*slots.any != 1)
            continue;
        for (uint32_t i = 0; i < slots.usable; ++i)
            if (slots.on[i] == 1)
            {
                const double x = slots.x[i] - left, y = slots.y[i] - bottom;
                glBegin(GL_QUADS);
                Quad(x - 18, y - 18, x + 18, y + 18);
                glEnd();
            }
    }
}

void BossLayer::DrawBossLayerNodes(double left, double /*right*/, double bottom, double /*top*/,
                                   double /*unused*/) const
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    for (BossType t : kTypes)
    {
        const Slots slots = SlotsOf(t);
        if (*slots.any != 1)
            continue;
        for (uint32_t i = 0; i < slots.usable; ++i)
            if (slots.on[i] == 1)
            {
                const double x = slots.x[i] - left, y = slots.y[i] - bottom;
                glBegin(GL_QUADS);
                // Handles of 6 x 6 at the corners of the square DrawBossLayerEdges draws. For a
                // boss at (100, 50) in the view, the first corner is (82, 32) and its handle spans
                // 79 to 85 by 29 to 35.
                for (const auto& [cx, cy] : {std::pair{x - 18, y - 18}, std::pair{x + 18, y - 18},
                                             std::pair{x + 18, y + 18}, std::pair{x - 18, y + 18}})
                    Quad(cx - 3, cy - 3, cx + 3, cy + 3);
                glEnd();
            }
    }
}
