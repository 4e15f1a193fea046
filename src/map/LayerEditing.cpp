// The editing members of the ten layer managers, written once over the
// kinds' LayerEditingFormat descriptions.
#include <cstring>

#include "LayerResourceManager.h"
#include "Logger.h"
#include "MResourceIDTranslator.h"
#include "ResourceListRouting.h"

namespace {

using Format = LayerEditingFormat;

// A stored layer is in the other byte order when its type word reads as the
// kind's type only once swapped.
bool IsSwapped(const uint8_t* data, uint32_t length, uint32_t type)
{
    // Data too short for a type word counts as not swapped, as does a word that matches the type
    // in neither order.
    if (data == nullptr || length < 4)
        return false;
    uint32_t word;
    std::memcpy(&word, data, 4);
    return word != type && __builtin_bswap32(word) == type;
}

uint32_t ReadValue(const uint8_t* at, uint8_t width, bool swap)
{
    if (width == 1)
        return *at;
    if (width == 2)
    {
        // Copying the bytes out avoids assuming that `at` is aligned. With `swap`, 0x1234 comes
        // back as 0x3412.
        uint16_t value;
        std::memcpy(&value, at, 2);
        return swap ? __builtin_bswap16(value) : value;
    }
    uint32_t value;
    std::memcpy(&value, at, 4);
    return swap ? __builtin_bswap32(value) : value;
}

void WriteValue(uint8_t* at, uint8_t width, bool swap, uint32_t value)
{
    // Callers pass a width of 2 or 4; anything but 2 writes four bytes.
    if (width == 2)
    {
        // The upper 16 bits are dropped here, so callers check the range first.
        uint16_t half = static_cast<uint16_t>(value);
        if (swap)
            half = __builtin_bswap16(half);
        std::memcpy(at, &half, 2);
        return;
    }
    if (swap)
        value = __builtin_bswap32(value);
    std::memcpy(at, &value, 4);
}

bool SameFloat(uint32_t a, uint32_t b)
{
    // Comparing as numbers makes 0x00000000 and 0x80000000 (plus and minus zero) equal, while a
    // NaN differs even from itself.
    float x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return x == y;
}

// Calls visit(offset, size) for each record the count word announces while
// it lies inside the data; false when one does not.
template <typename Visit>
bool ForEachRecord(const Format& format, const uint8_t* data, uint32_t length, bool swap, Visit visit)
{
    // A kind without records succeeds with no visit; any other kind fails when its count word does
    // not fit in the data.
    if (format.recordSize == 0 || format.countOffset + 4 > length)
        return format.recordSize == 0;
    const uint32_t count = ReadValue(data + format.countOffset, 4, swap);
    // 64 bits keep the sums below from wrapping when the length is near the 32-bit limit.
    uint64_t at = format.recordsOffset;
    for (uint32_t i = 0; i < count; i++)
    {
        // The plain size is checked before the record's first value is read, and the full size
        // again once the colour bytes are added. A background record starting with 0x8005 takes 8
        // + 4 = 12 bytes, so after one at 96 the next lies at 108.
        if (at + format.recordSize > length)
            return false;
        uint32_t size = format.recordSize;
        if (format.colourFlag && (ReadValue(data + at, 2, swap) & layer_editing::kColourBit) != 0)
            size += 4;
        if (at + size > length)
            return false;
        visit(static_cast<uint32_t>(at), size);
        // The size was fixed before the visit, so a visitor may rewrite the record's first value
        // without upsetting the walk.
        at += size;
    }
    return true;
}

// Whether two stored layers of the same length hold the same values; the
// records are counted and sized by the held one.
bool SameLayer(const Format& format, const uint8_t* held, bool heldSwap, const uint8_t* given, bool givenSwap,
               uint32_t length)
{
    // Nine header words end at 32 + 36 = 68 and five at 52; the boss layer's fixed record ends at
    // 920. Bytes before 32 are not compared.
    const uint32_t headerEnd = format.fixedEnd != 0 ? format.fixedEnd : 32 + 4 * format.headerWords;
    if (headerEnd > length)
        return false;
    // In the kinds with records this span includes the count word, so two layers that pass hold
    // the same number of records.
    for (uint32_t at = 32; at + 4 <= headerEnd; at += 4)
    {
        const uint32_t a = ReadValue(held + at, 4, heldSwap);
        const uint32_t b = ReadValue(given + at, 4, givenSwap);
        // The fixed record mixes words and floats: a float equal as a number is equal.
        if (a != b && !(format.fixedEnd != 0 && SameFloat(a, b)))
            return false;
    }
    bool same = true;
    const bool complete = ForEachRecord(format, held, length, heldSwap, [&](uint32_t at, uint32_t size) {
        // After the first difference the walk goes on, but nothing more is compared. Each kind's
        // first value is at offset 0, so records that differ in the colour bit already differ
        // there.
        for (uint32_t v = 0; v < format.valueCount && same; v++)
        {
            const Format::Value& value = format.values[v];
            const uint32_t a = ReadValue(held + at + value.offset, value.width, heldSwap);
            const uint32_t b = ReadValue(given + at + value.offset, value.width, givenSwap);
            same = value.isFloat ? SameFloat(a, b) : a == b;
        }
        // The colour is compared byte by byte, with no swapping, whatever order the two layers are
        // in.
        if (same && size > format.recordSize)
            same = std::memcmp(held + at + format.recordSize, given + at + format.recordSize, 4) == 0;
    });
    // A held layer whose records run past its data is never reported as a duplicate.
    return same && complete;
}

} // namespace

bool LayerResourceManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* outID) const
{
    return DoesResourceAlreadyExist(candidate, 0, UINT32_MAX, outID);
}

bool LayerResourceManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t firstID, uint32_t lastID,
                                                    uint32_t* outID) const
{
    if (kind.editing == nullptr || candidate == nullptr || candidate->GetResourceDataPointer() == nullptr)
        return false;
    const Format& format = *kind.editing;
    const uint8_t* given = candidate->GetResourceDataPointer();
    const uint32_t length = candidate->GetResourceLength();
    const bool givenSwap = IsSwapped(given, length, kind.type);
    const MString description = candidate->GetResourceDescription();
    for (uint32_t i = 0; i < table.Count(); i++)
    {
        const MResource* held = table[i];
        // The ID bounds are inclusive. Equal lengths are required because `SameLayer` reads both
        // records at the same offsets, checked against one length.
        if (held == nullptr || held->GetResourceDataPointer() == nullptr || held->GetResourceLength() != length ||
            held->GetResourceID() < firstID || held->GetResourceID() > lastID ||
            held->GetResourceDescription() != description)
            continue;
        const uint8_t* data = held->GetResourceDataPointer();
        // Each side's byte order is found separately, so a layer can match a copy written in the
        // other order.
        if (SameLayer(format, data, IsSwapped(data, length, kind.type), given, givenSwap, length))
        {
            // The first match in table order wins; without a match `outID` is left untouched.
            if (outID != nullptr)
                *outID = held->GetResourceID();
            return true;
        }
    }
    return false;
}

void LayerResourceManager::TranslateResourceIDs(MResource* resource) const
{
    // The fallback base 0 has no effect, since the overload returns at once when there is no
    // editing format.
    TranslateResourceIDs(resource, kind.editing != nullptr ? kind.editing->spriteBase : 0);
}

void LayerResourceManager::TranslateResourceIDs(MResource* resource, uint32_t spriteBase) const
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
        kind.editing == nullptr || kind.editing->reference == Format::kNoReference)
        return;
    const Format& format = *kind.editing;
    uint8_t* data = resource->GetResourceDataPointer();
    const uint32_t length = resource->GetResourceLength();
    const bool swap = IsSwapped(data, length, kind.type);
    // Records are renumbered in place and in their own byte order. The walk stops at the first one
    // that runs past the data, leaving the earlier ones already changed.
    ForEachRecord(format, data, length, swap, [&](uint32_t at, uint32_t) {
        const uint8_t width = format.reference == Format::kID32 ? 4 : 2;
        const uint32_t stored = ReadValue(data + at, width, swap);
        if (format.reference == Format::kSpriteNumber)
        {
            // With base 30000, a stored 0x8005 is number 5 and asks for 30005; if that translates
            // to 30012, 0x800C is written back, colour bit kept.
            const uint32_t number = stored & layer_editing::kNoSprite;
            const uint32_t id = translator->GetTranslatedResourceID(format.referenceType, spriteBase + number);
            // A sprite the 15 bits cannot reach from the base keeps its number.
            if (id < spriteBase || id - spriteBase > layer_editing::kNoSprite)
            {
                LOG_FORMAT("The translated sprite ID %d lies outside the %s layer's sprite numbers.",
                           static_cast<int>(id), kind.word);
                // This leaves only the visitor, so the remaining records are still translated.
                return;
            }
            WriteValue(data + at, 2, swap, (stored & layer_editing::kColourBit) | (id - spriteBase));
            return;
        }
        const uint32_t id = translator->GetTranslatedResourceID(format.referenceType, stored);
        // Writing 70000 into 16 bits would leave 4464, another resource's ID, so the old reference
        // is kept instead.
        if (width == 2 && id > 0xFFFF)
        {
            LOG_FORMAT("The translated ID %d does not fit the %s layer's 16-bit references.", static_cast<int>(id),
                       kind.word);
            return;
        }
        WriteValue(data + at, width, swap, id);
    });
}

void LayerResourceManager::AddResourceListInfo(uint32_t level, uint32_t layerID) const
{
    const MResource* held = GetResourceFromResourceID(layerID);
    if (held == nullptr || held->GetResourceDataPointer() == nullptr || kind.editing == nullptr ||
        kind.editing->reference == Format::kNoReference)
        return;
    const Format& format = *kind.editing;
    const uint8_t* data = held->GetResourceDataPointer();
    const uint32_t length = held->GetResourceLength();
    const bool swap = IsSwapped(data, length, kind.type);
    ForEachRecord(format, data, length, swap, [&](uint32_t at, uint32_t) {
        if (format.reference == Format::kSpriteNumber)
        {
            // The colour bit is masked off first, so a coloured cell lists the same sprite as a
            // plain one.
            const uint32_t number = ReadValue(data + at, 2, swap) & layer_editing::kNoSprite;
            // 0x7FFF marks a cell without a sprite, which has nothing to list.
            if (number != layer_editing::kNoSprite)
                ListReferencedResource(tables, level, format.referenceType, format.spriteBase + number,
                                       format.listLabel, layerID);
            return;
        }
        // Here the stored value is the whole resource ID, with no base to add.
        const uint32_t id = ReadValue(data + at, format.reference == Format::kID32 ? 4 : 2, swap);
        ListReferencedResource(tables, level, format.referenceType, id, format.listLabel, layerID);
    });
}
