// The editing members every record manager shares, driven by two small tables
// a record type gives beside its field table:
//
// - a reference table: which words of the record name other resources (their
//   type, where the ID lies, the flag that says it is used, how many slots);
//   it renumbers a record being merged into another file (TranslateReferences)
//   and lists what a record needs in a level's resource list (ForEachListed);
// - a comparison table: which stretches of the record decide whether two
//   records are the same (SameStretches), for the duplicate test.
//
// Both work on a record in host order, as the managers hold them.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "MResource.h"
#include "MResourceIDTranslator.h"

namespace record_editing {

constexpr uint32_t kAlways = UINT32_MAX; // a reference without a use flag
constexpr uint32_t kNoCount = UINT32_MAX;

// One reference word, or `count` of them `stride` bytes apart (their flags,
// when they have them, the same distance apart from `flagOffset`).
struct Reference
{
    uint32_t type = 0;
    uint32_t idOffset = 0;
    uint32_t flagOffset = kAlways;
    uint16_t count = 1;
    uint16_t stride = 4;
    // The slots used are limited by the 32-bit count word here (at most `count`).
    uint32_t countOffset = kNoCount;
    // The name a listed sprite goes under; null: the record's own noun.
    const char* label = nullptr;
    // Whether the reference is renumbered, and whether it is listed.
    bool translated = true;
    bool listed = true;
    // Every slot goes by the one flag at flagOffset.
    bool oneFlag = false;
};

constexpr Reference Ref(uint32_t type, uint32_t idOffset, uint32_t flagOffset = kAlways, uint16_t count = 1,
                        uint16_t stride = 4)
{
    Reference r;
    r.type = type;
    r.idOffset = idOffset;
    r.flagOffset = flagOffset;
    r.count = count;
    r.stride = stride;
    return r;
}

// The reference renumbered but never listed (the list goes by its own rule).
constexpr Reference TranslatedOnly(Reference r)
{
    r.listed = false;
    return r;
}

// The reference listed but never renumbered.
constexpr Reference ListedOnly(Reference r)
{
    r.translated = false;
    return r;
}

// Every slot of the reference goes by the one flag at its flagOffset.
constexpr Reference OneFlag(Reference r)
{
    r.oneFlag = true;
    return r;
}

// Listed under `label` (a sprite's name in the resource list).
constexpr Reference Labelled(Reference r, const char* label)
{
    r.label = label;
    return r;
}

// Its slots limited by the count word at `countOffset`.
constexpr Reference Counted(Reference r, uint32_t countOffset)
{
    r.countOffset = countOffset;
    return r;
}

// True when every word a reference table names lies inside `size` bytes.
constexpr bool Fits(std::span<const Reference> references, uint32_t size)
{
    for (const Reference& r : references)
    {
        if (r.count == 0)
            return false;
        const uint32_t last = r.idOffset + uint32_t(r.count - 1) * r.stride + 4;
        if (last > size)
            return false;
        if (r.flagOffset != kAlways && r.flagOffset + (r.oneFlag ? 0u : uint32_t(r.count - 1) * r.stride) + 4 > size)
            return false;
        if (r.countOffset != kNoCount && r.countOffset + 4 > size)
            return false;
    }
    return true;
}

inline uint32_t WordAt(const uint8_t* data, uint32_t offset)
{
    uint32_t word;
    std::memcpy(&word, data + offset, 4);
    return word;
}

inline void SetWordAt(uint8_t* data, uint32_t offset, uint32_t word)
{
    std::memcpy(data + offset, &word, 4);
}

// How many slots of a reference the record uses.
inline uint32_t SlotsUsed(const uint8_t* data, const Reference& r)
{
    if (r.countOffset == kNoCount)
        return r.count;
    const uint32_t stored = WordAt(data, r.countOffset);
    return stored < r.count ? stored : r.count;
}

// Calls visit(type, id, label) for every used slot of every listed reference,
// in table order. A record shorter than `recordSize` lists nothing.
template <typename Visit>
void ForEachListed(const uint8_t* data, uint32_t length, uint32_t recordSize, std::span<const Reference> references,
                   Visit visit)
{
    if (data == nullptr || length < recordSize)
        return;
    for (const Reference& r : references)
    {
        if (!r.listed)
            continue;
        const uint32_t slots = SlotsUsed(data, r);
        for (uint32_t slot = 0; slot < slots; slot++)
        {
            if (r.flagOffset != kAlways && WordAt(data, r.flagOffset + (r.oneFlag ? 0u : slot * r.stride)) != 1)
                continue;
            visit(r.type, WordAt(data, r.idOffset + slot * r.stride), r.label);
        }
    }
}

// Renumbers every translated reference of a record through the registered
// translator; nothing happens without one, without the record or when it is
// shorter than `recordSize`. Index words are left alone.
inline void TranslateReferences(MResource* resource, uint32_t recordSize, std::span<const Reference> references)
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < recordSize)
        return;
    uint8_t* data = resource->GetResourceDataPointer();
    for (const Reference& r : references)
    {
        if (!r.translated)
            continue;
        const uint32_t slots = SlotsUsed(data, r);
        for (uint32_t slot = 0; slot < slots; slot++)
        {
            const uint32_t offset = r.idOffset + slot * r.stride;
            SetWordAt(data, offset, translator->GetTranslatedResourceID(r.type, WordAt(data, offset)));
        }
    }
}

// A stretch of a record that the duplicate test compares.
struct Stretch
{
    enum Kind : uint8_t
    {
        kWords,  // 32-bit words, compared bit for bit
        kFloats, // 32-bit floats, compared as numbers
        kText,   // a zero-ended text in a field of `length` bytes
    };
    uint32_t offset = 0;
    uint32_t length = 0;
    Kind kind = kWords;
    // Limited to the first (count word at countOffset) x `slotSize` bytes.
    uint32_t countOffset = kNoCount;
    uint32_t slotSize = 0;
};

constexpr Stretch Words(uint32_t offset, uint32_t length)
{
    return Stretch{offset, length, Stretch::kWords};
}

constexpr Stretch Floats(uint32_t offset, uint32_t length)
{
    return Stretch{offset, length, Stretch::kFloats};
}

constexpr Stretch Text(uint32_t offset, uint32_t length)
{
    return Stretch{offset, length, Stretch::kText};
}

// Words of `slotSize` bytes per slot, as many slots as the held record's count word says.
constexpr Stretch CountedWords(uint32_t offset, uint32_t length, uint32_t countOffset, uint32_t slotSize)
{
    return Stretch{offset, length, Stretch::kWords, countOffset, slotSize};
}

constexpr bool Fits(std::span<const Stretch> stretches, uint32_t size)
{
    for (const Stretch& s : stretches)
        if (s.offset + s.length > size || (s.kind != Stretch::kText && s.length % 4 != 0) ||
            (s.countOffset != kNoCount && (s.countOffset + 4 > size || s.slotSize == 0)))
            return false;
    return true;
}

// Whether two records of at least the stretches' extent agree in every stretch.
inline bool SameStretches(const uint8_t* held, const uint8_t* given, std::span<const Stretch> stretches)
{
    for (const Stretch& s : stretches)
    {
        uint32_t length = s.length;
        if (s.countOffset != kNoCount)
        {
            const uint64_t counted = uint64_t(WordAt(held, s.countOffset)) * s.slotSize;
            if (counted < length)
                length = uint32_t(counted);
        }
        switch (s.kind)
        {
        case Stretch::kWords:
            if (std::memcmp(held + s.offset, given + s.offset, length) != 0)
                return false;
            break;
        case Stretch::kFloats:
            for (uint32_t at = s.offset; at + 4 <= s.offset + length; at += 4)
            {
                float a, b;
                std::memcpy(&a, held + at, 4);
                std::memcpy(&b, given + at, 4);
                if (!(a == b))
                    return false;
            }
            break;
        case Stretch::kText:
            if (strncmp(reinterpret_cast<const char*>(held + s.offset), reinterpret_cast<const char*>(given + s.offset),
                        length) != 0)
                return false;
            break;
        }
    }
    return true;
}

} // namespace record_editing
