// The editing members of the ten layer managers on layer records built here
// byte by byte from their stored layouts, in either byte order: the
// duplicate test, renumbering and a level's resource list.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AirBarrierLayerManager.h"
#include "AmbientSoundLayerManager.h"
#include "BackgroundLayerManager.h"
#include "BossLayerManager.h"
#include "ExtraLayerManager.h"
#include "GroundUnitLayerManager.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "MapBarrierLayerManager.h"
#include "ParticleLayerManager.h"
#include "ResourceListManager.h"
#include "SavedGlobals.h"
#include "TileLayerManager.h"
#include "TypeLayerManager.h"

namespace {

// A stored layer: the versioned header, then what the kind puts after it.
class LayerBytes
{
public:
    // The buffer starts zeroed, so a builder writes just the fields it needs and the rest stay
    // equal between two layers. A size below 32 makes the header loop throw, because Word checks
    // its bounds.
    LayerBytes(uint32_t type, uint32_t size, bool swap) : bytes(size), swap(swap)
    {
        const uint32_t header[8] = {type,
                                    FourCharCode("VERS"),
                                    0x01010101,
                                    FourCharCode("Res1"),
                                    FourCharCode("Res2"),
                                    FourCharCode("Res3"),
                                    FourCharCode("Res4"),
                                    FourCharCode("----")};
        for (uint32_t i = 0; i < 8; i++)
            Word(4 * i, header[i]);
    }
    // Takes the value in host order and lays it down in the order this layer is built for: with
    // swap set, 0x00000105 goes in as 0x05010000. Offsets need no alignment, since memcpy does the
    // store.
    void Word(size_t at, uint32_t value)
    {
        if (swap)
            value = __builtin_bswap32(value);
        // Asking at() for the last of the four bytes makes a write past the end throw instead of
        // spilling over; stepping back 3 then gives the first byte. A word at 32 checks byte 35.
        std::memcpy(&bytes.at(at + 3) - 3, &value, 4);
    }
    // The float's bits pass through Word as an integer, so the swap reorders its bytes without
    // forming a swapped float value.
    void Float(size_t at, float value)
    {
        uint32_t word;
        std::memcpy(&word, &value, 4);
        Word(at, word);
    }
    void Half(size_t at, uint16_t value)
    {
        if (swap)
            value = __builtin_bswap16(value);
        std::memcpy(&bytes.at(at + 1) - 1, &value, 2);
    }
    // Undoes the swap, so callers get host order whichever way the layer was built. SpriteRecordAt
    // needs this for its flag test: read raw, a swapped 0x8005 would be 0x0580 and show no bit 15.
    uint16_t HalfAt(size_t at) const
    {
        uint16_t value;
        std::memcpy(&value, &bytes.at(at + 1) - 1, 2);
        return swap ? __builtin_bswap16(value) : value;
    }
    uint32_t WordAt(size_t at) const
    {
        uint32_t value;
        std::memcpy(&value, &bytes.at(at + 3) - 3, 4);
        return swap ? __builtin_bswap32(value) : value;
    }

    std::vector<uint8_t> bytes;
    // HalfAt and WordAt decode by this, so it must stay as it was when the bytes were written.
    bool swap;
};

// One kind: its manager, its type, and a layer of `values` (one reference
// per record; a sprite number may carry the colour bit) in its layout.
struct Kind
{
    const char* name;
    // Borrowed from the fixture, so a Kind must not be used after the test that made it.
    LayerResourceManager* manager;
    uint32_t firstID;
    // The layer; `last` changes the last record's compared value (or the last cell, or a boss float).
    std::function<LayerBytes(const std::vector<uint32_t>& values, bool swap, uint32_t last)> build;
    // Where record i's reference lies and how wide it is (0: none).
    std::function<size_t(const LayerBytes&, size_t i)> referenceAt;
    // The renumbering test reads with HalfAt for 2 and with WordAt otherwise. The kinds with 0
    // also have an empty referenceAt, which throws when called.
    uint8_t referenceWidth;
};

// Grid cells (background, tile): nine header words (count at 48), 8-byte
// records from 96 (sprite, column, row, x and y offset), 4 colour bytes more
// when bit 15 of the sprite number is set.
LayerBytes Grid(uint32_t type, const std::vector<uint32_t>& sprites, bool swap, uint32_t last)
{
    // Records vary in length, so their sizes are summed before the buffer is made. Sprites 5 |
    // 0x8000, 7 and 9 give 96 + 12 + 8 + 8 = 124 bytes.
    size_t size = 96;
    for (uint32_t s : sprites)
        size += (s & 0x8000) != 0 ? 12 : 8;
    LayerBytes b(type, size, swap);
    b.Word(32, 40), b.Word(36, 30), b.Word(40, 64), b.Word(44, 64), b.Word(48, uint32_t(sprites.size()));
    size_t at = 96;
    for (size_t i = 0; i < sprites.size(); i++)
    {
        b.Half(at, uint16_t(sprites[i]));
        b.Half(at + 2, uint16_t(i)), b.Half(at + 4, uint16_t(2 * i));
        // The last record's y offset is the one byte that follows `last`, so layers built with 6
        // and 8 differ in a single byte. These are byte fields and take no swap.
        b.bytes[at + 6] = 3, b.bytes[at + 7] = uint8_t(i == sprites.size() - 1 ? last : 4);
        if ((sprites[i] & 0x8000) != 0)
            b.bytes[at + 8] = 200, b.bytes[at + 11] = 255;
        // The step has to agree with the sizing loop above, or the next record would overlap this
        // one or run past the end.
        at += (sprites[i] & 0x8000) != 0 ? 12 : 8;
    }
    return b;
}

// Where record i of sprite-numbered records of `size` bytes from 96 lies
// (4 colour bytes more for a record whose number has bit 15 set).
size_t SpriteRecordAt(const LayerBytes& b, size_t i, size_t size)
{
    // Earlier records decide where a later one starts, so the walk reads the flag of each record
    // before i. With 8-byte records and a flagged first one, record 1 lies at 96 + 12 = 108 and
    // record 2, after a plain one, at 116.
    size_t at = 96;
    for (size_t k = 0; k < i; k++)
        at += (b.HalfAt(at) & 0x8000) != 0 ? size + 4 : size;
    return at;
}

size_t GridReference(const LayerBytes& b, size_t i)
{
    return SpriteRecordAt(b, i, 8);
}

// Decorations: five header words (count at 32), 12-byte records from 96,
// 4 colour bytes more with bit 15.
LayerBytes Decorations(const std::vector<uint32_t>& sprites, bool swap, uint32_t last)
{
    // Sized in a first pass as in Grid: sprites 5 | 0x8000, 7 and 9 take 96 + 16 + 12 + 12 = 136
    // bytes.
    size_t size = 96;
    for (uint32_t s : sprites)
        size += (s & 0x8000) != 0 ? 16 : 12;
    LayerBytes b(FourCharCode("LYRX"), size, swap);
    b.Word(32, uint32_t(sprites.size()));
    size_t at = 96;
    for (size_t i = 0; i < sprites.size(); i++)
    {
        b.Half(at, uint16_t(sprites[i]));
        b.Half(at + 2, 100), b.Half(at + 4, 200), b.Half(at + 6, 45), b.Half(at + 8, 3);
        b.Half(at + 10, uint16_t(i == sprites.size() - 1 ? last : 4));
        at += (sprites[i] & 0x8000) != 0 ? 16 : 12;
    }
    return b;
}

size_t DecorationReference(const LayerBytes& b, size_t i)
{
    return SpriteRecordAt(b, i, 12);
}

// Placements (ground units, air barriers, map barriers): five header words
// (count at 32), records of `size` bytes from 564: a 32-bit kind, then floats.
std::function<LayerBytes(const std::vector<uint32_t>&, bool, uint32_t)> Placements(uint32_t type, size_t size)
{
    // Type and size are captured by value, because the returned function is kept in a Kind after
    // this call has ended.
    return [type, size](const std::vector<uint32_t>& kinds, bool swap, uint32_t last) {
        LayerBytes b(type, 564 + size * kinds.size(), swap);
        b.Word(32, uint32_t(kinds.size()));
        for (size_t i = 0; i < kinds.size(); i++)
        {
            b.Word(564 + size * i, kinds[i]);
            b.Float(564 + size * i + 4, 10.5f);
            // `last` becomes a float here, 6.0 against 8.0, so a comparison has to reach 12 bytes
            // into the last record to tell two layers apart.
            b.Float(564 + size * i + 12, i == kinds.size() - 1 ? float(last) : 4.0f);
        }
        return b;
    };
}

// Points (particle and ambient sound emitters): five header words (count at
// 32), records of `size` bytes from 96 starting with a 16-bit reference.
std::function<LayerBytes(const std::vector<uint32_t>&, bool, uint32_t)> Points(uint32_t type, size_t size)
{
    return [type, size](const std::vector<uint32_t>& kinds, bool swap, uint32_t last) {
        LayerBytes b(type, 96 + size * kinds.size(), swap);
        b.Word(32, uint32_t(kinds.size()));
        for (size_t i = 0; i < kinds.size(); i++)
        {
            // A value such as 5 | 0x8000 fits the 16 bits whole. Unlike in the sprite layouts, bit
            // 15 adds no colour bytes, so the records keep one length.
            b.Half(96 + size * i, uint16_t(kinds[i]));
            b.Half(96 + size * i + 2, 300);
            b.Half(96 + size * i + 6, uint16_t(i == kinds.size() - 1 ? last : 4));
        }
        return b;
    };
}

// Type cells: nine header words (cell count at 48), 16-bit cells from 104.
LayerBytes TypeCells(const std::vector<uint32_t>& cells, bool swap, uint32_t last)
{
    LayerBytes b(FourCharCode("LYRW"), 104 + 2 * cells.size(), swap);
    b.Word(32, 2), b.Word(36, uint32_t(cells.size() / 2)), b.Word(48, uint32_t(cells.size()));
    // The last cell takes `last` in place of its own value: cells 0x8005, 7 and 9 with a `last` of
    // 6 are stored as 0x8005, 7 and 6.
    for (size_t i = 0; i < cells.size(); i++)
        b.Half(104 + 2 * i, uint16_t(i == cells.size() - 1 ? last : cells[i]));
    return b;
}

// The fixed boss placement record: six groups (a word and the slots' flags,
// x and y floats), 1456 bytes.
LayerBytes BossPlacements(const std::vector<uint32_t>&, bool swap, uint32_t last)
{
    // The record has a fixed size, so the values are ignored; the parameter is there to fit
    // Kind::build. The float at 100 is what follows `last`.
    LayerBytes b(FourCharCode("LYRO"), 1456, swap);
    b.Word(32, 1), b.Word(36, 1), b.Float(68, 120.0f), b.Float(100, float(last));
    b.Word(532, 1), b.Word(536, 1), b.Float(664, 30.0f), b.Float(792, 40.0f);
    b.Word(1000, 77); // beyond the compared part
    return b;
}

// Holds the ten managers, a translator and a resource list, and points the two global singletons
// at the latter two. gtest makes a new fixture for each test, so layers stored by one test are
// gone in the next.
class LayerEditingTest : public ::testing::Test
{
protected:
    // `saved` is given both globals here, before SetUp points them at members that end with the
    // fixture.
    LayerEditingTest()
        : saved(MResourceIDTranslator::resourceIDTranslator, ResourceListManager::resourceListManager)
    {
    }
    void SetUp() override
    {
        // The element type is spelled out because pointers to ten different classes give no common
        // type to deduce. A failed ASSERT ends SetUp, and gtest then skips the test body.
        for (LayerResourceManager* m : std::initializer_list<LayerResourceManager*>{
                 &background, &tiles, &extra, &groundUnits, &airBarriers, &types, &particles, &bosses,
                 &ambientSounds, &mapBarriers})
            ASSERT_TRUE(m->Initialize());
        MResourceIDTranslator::resourceIDTranslator = &translator;
        ResourceListManager::resourceListManager = &lists;
    }

    // Builds the table anew at each call. A test that keeps an entry beyond the statement or loop
    // copies it, since the returned vector is a temporary.
    std::vector<Kind> Kinds()
    {
        auto grid = [](uint32_t type) {
            return [type](const std::vector<uint32_t>& v, bool swap, uint32_t last) {
                return Grid(type, v, swap, last);
            };
        };
        // With fixed-length records the place follows from the index alone, so the bytes are
        // ignored: ground unit record 2 lies at 564 + 152 * 2 = 868.
        auto at = [](size_t start, size_t size) {
            return [start, size](const LayerBytes&, size_t i) { return start + size * i; };
        };
        // The order counts, as two tests take entry 0 for the background and entry 1 for the tile
        // kind. Type and boss have no referenceAt, so they must stay out of the renumbering cases.
        return {
            {"background", &background, 10000, grid(FourCharCode("LYRB")), GridReference, 2},
            {"tile", &tiles, 40000, grid(FourCharCode("LYRT")), GridReference, 2},
            {"extra", &extra, 50000, Decorations, DecorationReference, 2},
            {"ground unit", &groundUnits, 60000, Placements(FourCharCode("LYRG"), 152), at(564, 152), 4},
            {"air barrier", &airBarriers, 70000, Placements(FourCharCode("LYRR"), 144), at(564, 144), 4},
            {"map barrier", &mapBarriers, 110000, Placements(FourCharCode("LYRM"), 148), at(564, 148), 4},
            {"particle", &particles, 90000, Points(FourCharCode("LYRP"), 24), at(96, 24), 2},
            {"ambient sound", &ambientSounds, 100000, Points(FourCharCode("LYRS"), 26), at(96, 26), 2},
            {"type", &types, 80000, TypeCells, nullptr, 0},
            {"boss", &bosses, 90000, BossPlacements, nullptr, 0},
        };
    }

    // Stores a layer built in host order; its ID.
    static uint32_t Store(const Kind& kind, const LayerBytes& layer, const char* description = "Layer")
    {
        // The resource stays owned here until the manager has accepted it, so a failed step frees
        // it on return.
        auto resource = std::make_unique<MResource>();
        uint32_t id = 0;
        // The || stops at a failed creation, so the manager is not handed a resource that was not
        // made. Either failure returns 0, which the tests take as no ID.
        if (!resource->CreateResource(kind.manager->ResourceType(), 1, description, uint32_t(layer.bytes.size()),
                                      layer.bytes.data()) ||
            !kind.manager->InitializeFromResource(resource.get(), kind.firstID, &id))
            return 0;
        // Once accepted, the resource belongs to the manager; keeping it in the unique_ptr as well
        // would delete it twice.
        resource.release();
        return id;
    }
    // Makes a resource without storing it, and the caller owns it. Its own ID is 5 where Store
    // uses 1, so a match cannot rest on those.
    static std::unique_ptr<MResource> Candidate(const Kind& kind, const LayerBytes& layer,
                                                const char* description = "Layer")
    {
        auto resource = std::make_unique<MResource>();
        resource->CreateResource(kind.manager->ResourceType(), 5, description, uint32_t(layer.bytes.size()),
                                 layer.bytes.data());
        return resource;
    }

    // Declared first and so destroyed last, after the translator and list that the globals point
    // at during a test.
    SavedGlobals saved;
    BackgroundLayerManager background;
    TileLayerManager tiles;
    ExtraLayerManager extra;
    GroundUnitLayerManager groundUnits;
    AirBarrierLayerManager airBarriers;
    TypeLayerManager types;
    ParticleLayerManager particles;
    BossLayerManager bosses;
    AmbientSoundLayerManager ambientSounds;
    MapBarrierLayerManager mapBarriers;
    MResourceIDTranslator translator;
    ResourceListManager lists;
};

// Each kind stores one layer in host order and is then asked about candidates in both orders.
// Under a swap the raw bytes differ, so a match has to come from decoded values.
TEST_F(LayerEditingTest, ALayerOfEqualValuesIsFoundInEitherByteOrderAndALastRecordChangedIsNot)
{
    const std::vector<uint32_t> values = {5 | 0x8000, 7, 9};
    for (const Kind& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        const uint32_t id = Store(kind, kind.build(values, false, 6));
        ASSERT_NE(id, 0u);
        for (bool swap : {false, true})
        {
            SCOPED_TRACE(swap ? "other byte order" : "host order");
            uint32_t found = 0;
            // The temporary candidate lives until the end of the full expression, so the pointer
            // from get() stays valid during the call.
            EXPECT_TRUE(kind.manager->DoesResourceAlreadyExist(Candidate(kind, kind.build(values, swap, 6)).get(),
                                                               &found));
            EXPECT_EQ(found, id);
            // A difference in the last compared value alone, 8 for 6, has to be enough to refuse
            // the match.
            EXPECT_FALSE(
                kind.manager->DoesResourceAlreadyExist(Candidate(kind, kind.build(values, swap, 8)).get(), &found));
            // Equal bytes under another description do not count as the same layer.
            EXPECT_FALSE(kind.manager->DoesResourceAlreadyExist(
                Candidate(kind, kind.build(values, swap, 6), "Other").get(), &found));
        }
        EXPECT_FALSE(kind.manager->DoesResourceAlreadyExist(nullptr, nullptr));
    }
}

TEST_F(LayerEditingTest, TheBackgroundManagerComparesOnlyWithinTheGivenIDs)
{
    const Kind kind = Kinds()[0];
    const LayerBytes layer = kind.build({3}, false, 1);
    auto bottom = Candidate(kind, layer);
    uint32_t id = 0;
    ASSERT_TRUE(background.InitializeFromResource(bottom.release(), 10000, &id));
    // The one equal layer sits at 10000, outside 20000 to 20300, so it must not be found.
    EXPECT_FALSE(background.DoesResourceAlreadyExist(Candidate(kind, layer).get(), 20000, 20300, &id));
    ASSERT_TRUE(background.InitializeFromResource(Candidate(kind, layer).release(), 20000, &id));
    uint32_t found = 0;
    // Two equal layers are stored by now; the range picks the one at 20000 although the one at
    // 10000 came first.
    EXPECT_TRUE(background.DoesResourceAlreadyExist(Candidate(kind, layer).get(), 20000, 20300, &found));
    EXPECT_EQ(found, 20000u);
}

// Each case translates one ID in a two-record layer and reads the first reference back from the
// raw bytes. Sprite layers store a number relative to a base, so tile 40005 is stored as 5 and
// becomes 9 for 40009; the other kinds store the ID itself.
TEST_F(LayerEditingTest, RenumberingKeepsEachRecordsFlagAndLengthAndLeavesAReferenceThatWouldNotFit)
{
    struct Case
    {
        const char* kind;
        uint32_t type, from, to;
        uint32_t stored, expected; // the first record's reference before and after
    } const cases[] = {
        {"tile", FourCharCode("SPRT"), 40005, 40009, 5 | 0x8000, 9 | 0x8000},
        {"tile", FourCharCode("SPRT"), 40005, 39000, 5, 5},      // below the base: kept
        {"background", FourCharCode("SPRT"), 30000 + 0x7FFF, 30002, 0x7FFF, 2},
        {"extra", FourCharCode("SPRT"), 20005, 20011, 5, 11},
        {"ground unit", FourCharCode("EGND"), 1003, 1203, 1003, 1203},
        {"air barrier", FourCharCode("EBAR"), 1003, 1004, 1003, 1004},
        {"map barrier", FourCharCode("MBAR"), 1003, 1005, 1003, 1005},
        {"particle", FourCharCode("PART"), 1003, 1006, 1003, 1006},
        {"particle", FourCharCode("PART"), 1003, 70000, 1003, 1003}, // does not fit 16 bits: kept
        {"ambient sound", FourCharCode("SEFF"), 1003, 2003, 1003, 2003},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.from));
        // Keeps no usable manager if no name matches, so a name used in the cases must be one that
        // Kinds() gives.
        Kind kind;
        for (const Kind& k : Kinds())
            if (std::string(k.name) == c.kind)
                kind = k;
        for (bool swap : {false, true})
        {
            // Cleared for each pass, so an earlier case's translation cannot touch this layer.
            translator.Clear();
            ASSERT_TRUE(translator.AddNewTranslation(c.type, c.from, c.to));
            // The second record repeats the number without bit 15. For 5 | 0x8000 in a tile layer
            // that puts an 8-byte record behind a 12-byte one.
            const LayerBytes layer = kind.build({c.stored, c.stored & 0x7FFF}, swap, 6);
            auto resource = Candidate(kind, layer);
            kind.manager->TranslateResourceIDs(resource.get());
            // Copying the layer brings its `swap` along, so the translated bytes are decoded the
            // way they were built.
            LayerBytes after = layer;
            std::memcpy(after.bytes.data(), resource->GetResourceDataPointer(), after.bytes.size());
            const size_t first = kind.referenceAt(after, 0);
            EXPECT_EQ(kind.referenceWidth == 2 ? after.HalfAt(first) : after.WordAt(first), c.expected);
            EXPECT_EQ(resource->GetResourceLength(), layer.bytes.size());
        }
    }
}

TEST_F(LayerEditingTest, ASpriteLayerListsItsSheetsAndASoundLayerItsSoundsForTheLevel)
{
    struct Case
    {
        const char* kind;
        std::vector<uint32_t> values;
        uint32_t type;
        // Full IDs in the list's order, not the records' order. Background values 5, 0x7FFF and 2
        // | 0x8000 give 30002 and 30005: 0x7FFF adds no entry, and the colour bit is not part of
        // the number.
        std::vector<uint32_t> listed;
        const char* label;
    } const cases[] = {
        // The list keeps one entry per resource, in order.
        {"background", {5, 0x7FFF, 2 | 0x8000}, FourCharCode("SPRT"), {30002, 30005}, "background layer"},
        {"tile", {7, 7}, FourCharCode("SPRT"), {40007}, "tile layer"},
        {"extra", {0x7FFF | 0x8000, 1}, FourCharCode("SPRT"), {20001}, "extra layer"},
        {"ambient sound", {3, 4}, FourCharCode("SEFF"), {3, 4}, "ambient layer"},
        // Placements and emitters are listed by their kinds' own managers: none is held here.
        {"ground unit", {1000}, 0, {}, ""},
        {"particle", {1000}, 0, {}, ""},
        {"type", {1, 2, 3, 4}, 0, {}, ""},
        {"boss", {}, 0, {}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        Kind kind;
        for (const Kind& k : Kinds())
            if (std::string(k.name) == c.kind)
                kind = k;
        // The cases share one list, so the previous case's entries must go first.
        lists.ClearList();
        // Built in the other byte order, so the listing has to give host-order IDs from a foreign
        // layer.
        const uint32_t id = Store(kind, kind.build(c.values, true, 6));
        ASSERT_NE(id, 0u);
        kind.manager->AddResourceListInfo(4, id);
        kind.manager->AddResourceListInfo(4, id + 50); // not stored: nothing
        std::vector<uint32_t> listed;
        // For the kinds that list nothing this loop does not run, so their zero type and empty
        // label are not compared.
        for (int i = 0; i < lists.Items().Count(); i++)
        {
            const ResourceListItem* item = lists.Items().GetItem(i);
            EXPECT_EQ(item->level, 4u);
            EXPECT_EQ(item->type, c.type);
            EXPECT_STREQ(item->fromText, c.label);
            EXPECT_EQ(item->fromResourceID, id);
            listed.push_back(item->resourceID);
        }
        EXPECT_EQ(listed, c.listed);
    }
}

// Two plain records make a layer of 96 + 16 = 112 bytes. Listing and renumbering are both given
// the false count, and both have to stop where the data ends.
TEST_F(LayerEditingTest, ARecordCountBeyondTheDataStopsAtTheLastWholeRecord)
{
    const Kind kind = Kinds()[1];
    LayerBytes layer = kind.build({5, 6}, false, 6);
    layer.Word(48, 1000000); // the count claims far more records than the data holds
    const uint32_t id = Store(kind, layer);
    tiles.AddResourceListInfo(1, id);
    EXPECT_EQ(lists.Items().Count(), 2);
    translator.Clear();
    // Names the second record, the last one that lies wholly in the data, so that the walk meets a
    // match right before the end.
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("SPRT"), 40006, 40008));
    auto resource = Candidate(kind, layer);
    tiles.TranslateResourceIDs(resource.get(), 40000);
    EXPECT_EQ(resource->GetResourceLength(), layer.bytes.size());
}

} // namespace
