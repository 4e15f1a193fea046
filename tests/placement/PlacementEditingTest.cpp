// The map editor's operations on the point emitter layers (particle and
// ambient sound emitters) and the decoration layer: picking under the
// pointer (reach, ties), dragging, adding and changing, filling, moving and
// copying what lies inside a rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../weapons/ParticleFixture.h"
#include "AmbientSoundLayer.h"
#include "ContainerBuilder.h"
#include "EffectsTestState.h"
#include "ExtraLayer.h"
#include "ParticleLayer.h"
#include "SoundRecordFixture.h"
#include "VideoTimer.h"

namespace {

// Given as a kind or sound to a fill or a property change, this mark deletes emitters instead of
// setting them. The decoration tests delete with a sprite number that has no sheet.
constexpr uint32_t kRemoved = 0xFFFFFFFF;
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------- particle layer

class ParticleEditingTest : public ParticleFixture
{
protected:
    // The base fixture runs first because the kind, the tables and the timer used here belong to
    // it. The tables and the timer are handed to the layer before InitializeLayer, so each test
    // starts from an empty, working layer in which kind 1001 is known.
    void SetUp() override
    {
        ParticleFixture::SetUp();
        Add(1001, Kind([](ParticlePropertiesResource&) {}));
        layer.tables = &tables;
        layer.videoTimer = &state.timer;
        ASSERT_TRUE(layer.InitializeLayer());
    }
    // Lists the positions in stored order, so comparing the result checks where a copy was
    // inserted as well as how far it moved.
    std::vector<float> Xs() const
    {
        std::vector<float> xs;
        for (const auto& e : layer.Emitters())
            xs.push_back(e.x);
        return xs;
    }
    ParticleLayer layer;
};

TEST_F(ParticleEditingTest, PicksTheNearestEmitterWithin128UnitsTheEarlierOnATie)
{
    ParticleLayer::ParticleLayerEmitter* picked = nullptr;
    ParticleLayer::Manipulator handle = ParticleLayer::kNoManipulator;
    EXPECT_FALSE(layer.ConvertPositionToEmitter(0, 0, 0, 0, &picked, &handle));  // empty
    ASSERT_TRUE(layer.AddNewEmitter(1001, 0, 0, 1000, 0));                       // at (1000, 0)
    ASSERT_TRUE(layer.AddNewEmitter(1001, 1200, 0, 0, 0));
    // The emitters stand at x 1000 and 1200. Pointer 1100 is 100 from both, and the earlier one
    // wins. A distance of exactly 128 still picks, while 129, below at y = -129 or to the left at
    // x = 871, does not.
    struct Case
    {
        double x, y;
        bool picked;
        float pickedX;
    };
    for (const Case& c : {Case{1100, 0, true, 1000}, Case{1000, 128, true, 1000}, Case{1000, -129, false, 0},
                          Case{1200, 60, true, 1200}, Case{871, 0, false, 0}})
    {
        // Cleared for each case, so a pointer left from the case before cannot pass for a new
        // pick.
        picked = nullptr;
        // The pointer is given relative to a view at (500, 0).
        EXPECT_EQ(layer.ConvertPositionToEmitter(c.x - 500, c.y, 500, 0, &picked, &handle), c.picked) << c.x;
        if (c.picked)
        {
            ASSERT_NE(picked, nullptr);
            EXPECT_EQ(picked->x, c.pickedX) << c.x;
            EXPECT_EQ(handle, ParticleLayer::kEmitter);
        }
    }
    double ex = 0, ey = 0;
    // The result is the emitter's own place, not the pointer's: (1090, 10) is about 91 from the
    // first emitter and 110 from the second, so (1000, 0) comes back.
    ASSERT_TRUE(layer.ConvertPositionToEmitterPosition(1090, 10, 0, 0, 1.0, &ex, &ey));
    EXPECT_EQ(ex, 1000);
    EXPECT_EQ(ey, 0);
    // A layer that was never initialised finds nothing and answers false.
    EXPECT_FALSE(ParticleLayer().ConvertPositionToEmitter(0, 0, 0, 0, &picked, &handle));
}

TEST_F(ParticleEditingTest, MovesOrCopiesTheEmittersWhollyInsideARectangle)
{
    struct Case
    {
        const char* what;
        bool move;
        double dx, dy;
        // A zero offset is answered with false and changes nothing, even for a copy, which would
        // otherwise put a twin on top of each source.
        bool result;
        // The expected positions in stored order: a copy comes directly after its source, so
        // copying 0 and 100 by 50 gives 0, 50, 100, 150 and then the untouched 300.
        std::vector<float> xs;
    };
    // Emitters at x 0, 100 and 300; the rectangle holds the first two whole
    // and only part of the third's box.
    const Case cases[] = {
        {"copy", false, 50, 5, true, {0, 50, 100, 150, 300}},
        {"move", true, 50, 5, true, {50, 150, 300}},
        {"no offset", false, 0, 0, false, {0, 100, 300}},
    };
    for (const Case& c : cases)
    {
        // Initialising again empties the layer, so no emitters of the previous case remain in the
        // expected lists.
        ASSERT_TRUE(layer.InitializeLayer());
        for (float x : {0.0f, 100.0f, 300.0f})
            ASSERT_TRUE(layer.AddNewEmitterWithProperties(x, 0, 12, 1001));
        // The x edges are given right to left, and the call must still take them as -16 to 300.
        // The first box, -16 to 16, touches the border and counts as inside; the third, 284 to
        // 316, is cut at 300 and stays.
        EXPECT_EQ(layer.MoveOrCopyRectangularArea(c.move, 300, -16, -16, 16, c.dx, c.dy), c.result) << c.what;
        EXPECT_EQ(Xs(), c.xs) << c.what;
        for (const auto& e : layer.Emitters())
        {
            // Copies keep the rate of their source, and moved emitters keep their own.
            EXPECT_EQ(e.rate, 12) << c.what;
            EXPECT_EQ(e.left, e.x - 16) << c.what << ": the boxes follow";
        }
    }
    EXPECT_FALSE(ParticleLayer().MoveOrCopyRectangularArea(true, 0, 0, 10, 10, 1, 1));
}

TEST_F(ParticleEditingTest, AddsChangesDragsAndFillsEmitters)
{
    ASSERT_TRUE(layer.AddNewEmitter(1001, 10, 20, 100, 200));
    ASSERT_TRUE(layer.AddNewEmitter(1001, 500, 0, 0, 0));
    // Emitters() gives read access only, while the editing calls want a pointer they can write
    // through and that belongs to this layer. It must not be used after the fill below, which
    // deletes this emitter.
    auto* first = const_cast<ParticleLayer::ParticleLayerEmitter*>(&layer.Emitters()[0]);
    EXPECT_EQ(first->x, 110);
    // AddNewEmitter takes no rate; a new emitter starts with 8.
    EXPECT_EQ(first->rate, 8);
    EXPECT_EQ(first->active, 1u);
    EXPECT_EQ(layer.GetEmitterResourceID(first), 1001u);

    // Dragging with no handle succeeds but leaves the emitter where it is.
    EXPECT_TRUE(layer.SetNewEmitterPosition(first, 0, 0, ParticleLayer::kNoManipulator));
    EXPECT_EQ(first->x, 110);
    EXPECT_TRUE(layer.SetNewEmitterPosition(first, 40, 50, ParticleLayer::kEmitter));
    EXPECT_EQ(first->x, 40);
    // The box follows the drag, and its top is on the side of larger y: 50 + 16 = 66.
    EXPECT_EQ(first->top, 66);
    EXPECT_TRUE(layer.SetEmitterProperties(first, 4242, 3));
    EXPECT_EQ(first->active, 0u);  // a kind the manager does not hold: silent
    // An emitter that is not one of the layer's own is refused, even with a valid kind.
    ParticleLayer::ParticleLayerEmitter stranger;
    EXPECT_FALSE(layer.SetEmitterProperties(&stranger, 1001, 3));

    // Filling with the removal mark deletes what lies inside, not what crosses the border.
    EXPECT_TRUE(layer.FillRectangularArea(kRemoved, 0, 0, 520, 70));
    // After the drag to (40, 50) the first box spans 24 to 56 by 34 to 66 and lies inside. The
    // second, at (500, 0), spans y from -16 to 16 and crosses the border at y = 0, so it survives.
    ASSERT_EQ(layer.count(), 1u);
    EXPECT_EQ(layer.Emitters()[0].x, 500);
    // The remaining box spans y from -16 to 16: a lower edge at -20 holds it whole, one at -10
    // cuts it and finds nothing.
    EXPECT_TRUE(layer.ConvertRectangleToEmitterLocations(400, -20, 600, 20));
    EXPECT_FALSE(layer.ConvertRectangleToEmitterLocations(400, -10, 600, 20));
}

// ---------------------------------------------------------------- ambient sound layer

class AmbientEditingTest : public SoundRecordFixture
{
protected:
    // The effect names category 1000, so both records go into the same container. It is loaded
    // before the layer is initialised, and emitters added later can find sound 20003.
    void SetUp() override
    {
        SoundRecordFixture::SetUp();
        const int order = ResourceLayout::HostByteOrder();
        ContainerBuilder builder(order);
        builder.Add(SoundCategoryPropertiesResource::kType, 1000, SoundRecords::Category(1, 1, order));
        builder.Add(SoundEffectPropertiesResource::kType, 20003,
                    SoundRecords::Effect({1000}, 1.0f, SoundRecords::Tone(22050, 441), order));
        Load(builder);
        layer.videoTimer = &clock;
        ASSERT_TRUE(layer.InitializeLayer());
    }
    // Declared before the layer, which keeps a pointer to it: members are destroyed in reverse
    // order, so the clock outlives the layer.
    VideoTimer clock;
    AmbientSoundLayer layer;
};

TEST_F(AmbientEditingTest, CopiesFollowTheirSourcesAndTheIndexesAreRenumbered)
{
    for (float x : {0.0f, 100.0f, 200.0f})
        ASSERT_TRUE(layer.AddNewEmitter(20003, x, 0, 0, 0));
    // Sound 7777 is not in the container. The emitter is added all the same, with volume 100, and
    // is only marked as not found.
    ASSERT_TRUE(layer.AddNewEmitter(7777, 1000, 0, 0, 0));
    EXPECT_EQ(layer.Emitters()[3].soundFound, 0u);
    EXPECT_EQ(layer.Emitters()[3].volume, 100);
    // The three boxes together span x from -16 to 216, exactly the rectangle, so each is copied.
    // The emitter at 1000 is outside and moves from index 3 to 6 as the copies are inserted before
    // it.
    ASSERT_TRUE(layer.MoveOrCopyRectangularArea(false, -16, -16, 216, 16, 0, 50));
    ASSERT_EQ(layer.emitterCount(), 7u);
    const float expected[7][2] = {{0, 0}, {0, 50}, {100, 0}, {100, 50}, {200, 0}, {200, 50}, {1000, 0}};
    for (uint32_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(layer.Emitters()[i].x, expected[i][0]) << i;
        EXPECT_EQ(layer.Emitters()[i].y, expected[i][1]) << i;
        // The stored index must match the place in the list again after the insertions.
        EXPECT_EQ(layer.Emitters()[i].index, i);
    }
    EXPECT_FALSE(layer.MoveOrCopyRectangularArea(true, -16, -16, 216, 16, 0, 0));
}

TEST_F(AmbientEditingTest, PicksWithin128UnitsAndDeletesBySoundOrFill)
{
    ASSERT_TRUE(layer.AddNewEmitter(20003, 0, 0, 0, 0));
    ASSERT_TRUE(layer.AddNewEmitter(20003, 0, 0, 0, 0));  // the same place: the first wins
    AmbientSoundLayer::AmbientSoundLayerEmitter* picked = nullptr;
    AmbientSoundLayer::Manipulator handle = AmbientSoundLayer::kNoManipulator;
    EXPECT_TRUE(layer.ConvertPositionToEmitter(128, 0, 0, 0, &picked, &handle));
    EXPECT_EQ(picked, &layer.Emitters()[0]);
    EXPECT_EQ(handle, AmbientSoundLayer::kEmitter);
    // Cleared so that the null checked below shows that a miss hands out no emitter.
    picked = nullptr;
    EXPECT_FALSE(layer.ConvertPositionToEmitter(128.1, 0, 0, 0, &picked, &handle));
    EXPECT_EQ(picked, nullptr);

    // The handle may be null when the caller only wants the emitter.
    ASSERT_TRUE(layer.ConvertPositionToEmitter(10, 0, 0, 0, &picked, nullptr));
    EXPECT_TRUE(layer.SetNewEmitterPosition(picked, 300, 40, AmbientSoundLayer::kEmitter));
    EXPECT_EQ(layer.Emitters()[0].boxMaxX, 316);
    // A sound of kRemoved deletes the emitter at once.
    ASSERT_TRUE(layer.ConvertPositionToEmitter(0, 0, 0, 0, &picked, nullptr));
    // The first emitter has been dragged to (300, 40), beyond reach of the origin, so the pick now
    // finds the second one that shared its place.
    EXPECT_EQ(picked, &layer.Emitters()[1]);
    EXPECT_TRUE(layer.SetEmitterProperties(picked, kRemoved, 50, 50));
    EXPECT_EQ(layer.emitterCount(), 1u);
    ASSERT_TRUE(layer.AddNewEmitter(20003, 500, 0, 0, 0));
    // The box spans y from 24 to 56, the same as the rectangle, so touching edges count as inside.
    // The emitter at 500 lies outside and is kept.
    EXPECT_TRUE(layer.FillRectangularArea(kRemoved, 283, 24, 317, 56));  // the first emitter's box and more
    ASSERT_EQ(layer.emitterCount(), 1u);
    EXPECT_EQ(layer.Emitters()[0].x, 500);
    EXPECT_FALSE(AmbientSoundLayer().FillRectangularArea(kRemoved, 0, 0, 1, 1));
}

// ---------------------------------------------------------------- decoration layer

constexpr uint32_t kSquare = 20001;  // 32 x 32

class ExtraEditingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.AddSheet(kSquare, 1, 0.0, 0, 32));
        layer.videoTimer = &state.timer;
        ASSERT_TRUE(layer.InitializeLayer());
    }
    // Holds the timer the layer points to, so it is declared first and destroyed last.
    EffectsTestState state;
    ExtraLayer layer;
};

TEST_F(ExtraEditingTest, PicksTheNearestHandleCornersBeforeTheCentre)
{
    ASSERT_TRUE(layer.AddNewSprite(kSquare, 0, 0, 0, 0, 0, 0));
    ASSERT_TRUE(layer.AddNewSprite(kSquare, 1000, 0, 0, 0, 0, 0));
    // With a 32 unit square the corners lie 16 from the centre on both axes: kCorner1 at (+16,
    // +16), kCorner2 at (+16, -16). The first case is exactly 128 to the right of a corner and
    // picks it; 0.01 further misses. The point (500, 0) is more than 480 from the handles of both
    // decorations.
    struct Case
    {
        double x, y;
        bool picked;
        float nodeX;
        ExtraLayer::Manipulator handle;
    };
    for (const Case& c : {Case{16 + 128, 16, true, 0, ExtraLayer::kCorner1},
                          Case{16 + 128.01, 16, false, 0, ExtraLayer::kNoManipulator},
                          Case{0, 0, true, 0, ExtraLayer::kCenter}, Case{1016, -18, true, 1000, ExtraLayer::kCorner2},
                          Case{500, 0, false, 0, ExtraLayer::kNoManipulator}})
    {
        ExtraLayer::ExtraLayerSprite* node = nullptr;
        ExtraLayer::Manipulator handle = ExtraLayer::kNoManipulator;
        EXPECT_EQ(layer.ConvertPositionToSprite(c.x, c.y, 0, 0, &node, &handle), c.picked) << c.x << ", " << c.y;
        // After a miss there is no node to look into, so the case's nodeX and handle are not
        // compared.
        if (!c.picked)
            continue;
        EXPECT_EQ(node->x, c.nodeX);
        EXPECT_EQ(handle, c.handle) << c.x << ", " << c.y;
    }
    // A corner and the centre at the same distance: the corner.
    ExtraLayer::Manipulator handle = ExtraLayer::kNoManipulator;
    // The point (8, 8) is 8 * sqrt(2), about 11.3, from both the centre (0, 0) and the corner (16,
    // 16). The node pointer may be null here.
    ASSERT_TRUE(layer.ConvertPositionToSprite(8, 8, 0, 0, nullptr, &handle));
    EXPECT_EQ(handle, ExtraLayer::kCorner1);
}

TEST_F(ExtraEditingTest, DraggingACornerTurnsTheFrameToPointAtThePointer)
{
    ASSERT_TRUE(layer.AddNewSprite(kSquare, 100, 100, 0, 0, 0, 0));
    ExtraLayer::ExtraLayerSprite* node = nullptr;
    ASSERT_TRUE(layer.ConvertPositionToSprite(100, 100, 0, 0, &node, nullptr));
    // The rotation is the corner's angle at rest less the pointer's angle, brought into one turn,
    // so it grows clockwise with y upward. For kCorner1 and a pointer straight above, pi / 4 - pi
    // / 2 = -pi / 4, stored as 7 pi / 4.
    struct Case
    {
        ExtraLayer::Manipulator corner;
        double x, y, rotation;
    };
    for (const Case& c : {Case{ExtraLayer::kCorner1, 100, 200, 7 * kPi / 4}, Case{ExtraLayer::kCorner1, 200, 200, 0},
                          Case{ExtraLayer::kCorner3, 0, 0, 0}, Case{ExtraLayer::kCorner2, 100, 0, kPi / 4}})
    {
        // The same node is dragged in each case, and the expected values do not build on each
        // other: the rotation is set from the pointer, not added to the last one.
        ASSERT_TRUE(layer.SetNewSpritePosition(node, c.x, c.y, c.corner));
        EXPECT_NEAR(node->rotation, c.rotation, 1e-5) << c.corner;
        // The dragged corner now lies on the line from the centre to the pointer.
        double cx, cy;
        ASSERT_TRUE(layer.GetManipulatorLocation(node, c.corner, &cx, &cy));
        EXPECT_NEAR(std::atan2(cy - 100, cx - 100), std::atan2(c.y - 100, c.x - 100), 1e-5) << c.corner;
    }
    ASSERT_TRUE(layer.SetNewSpritePosition(node, 300, 50, ExtraLayer::kCenter));
    EXPECT_EQ(node->x, 300);
    // 300 less half the width of 32. The last case turned the frame by pi / 4, yet the turn does
    // not widen this edge.
    EXPECT_EQ(node->left, 284);
}

TEST_F(ExtraEditingTest, AreaOperationsTakeTheDecorationsWhoseBoundsAndShadowLieInside)
{
    ASSERT_TRUE(layer.AddNewSprite(kSquare, 0, 0, 0, 0, 0, 0));
    ASSERT_TRUE(layer.AddNewSprite(kSquare, 100, 0, 0, 0, 0, 0));
    ASSERT_TRUE(layer.AddNewSprite(kSquare, 200, 0, 0, 0, 30, 0));  // its shadow reaches x = 246
    EXPECT_TRUE(layer.ConvertRectangleToSpriteLocations(-16, -16, 16, 16));
    EXPECT_FALSE(layer.ConvertRectangleToSpriteLocations(-15, -16, 16, 16));

    // The right edge at 240 covers the third decoration's bounds, which end at 216, but not its
    // shadow, so only the first two are copied. Each copy follows its source, hence the
    // alternating y values.
    ASSERT_TRUE(layer.MoveOrCopyRectangularArea(false, -16, -16, 240, 16, 0, 40));
    ASSERT_EQ(layer.placementCount(), 5u);
    const float ys[] = {0, 40, 0, 40, 0};
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(layer.Sprites()[i].y, ys[i]) << i;
    EXPECT_FALSE(layer.MoveOrCopyRectangularArea(true, -16, -16, 240, 16, 0, 0));

    // Takes the two copies at y = 40, whose bounds span y from 24 to 56. The originals at y = 0
    // lie below the rectangle and get no shadow.
    EXPECT_TRUE(layer.AssignShadowToArea(-20, 20, 120, 60, 5, -5));
    EXPECT_EQ(layer.Sprites()[1].hasShadow, 1u);
    EXPECT_EQ(layer.Sprites()[3].shadowY, -5);
    EXPECT_EQ(layer.Sprites()[0].hasShadow, 0u);

    // A sprite that does not exist removes what it is filled into.
    ASSERT_TRUE(layer.FillRectangularArea(29999, -20, -20, 250, 20));
    // This time the right edge at 250 takes in the shadow reaching 246, so all three decorations
    // at y = 0 go and the two copies remain.
    ASSERT_EQ(layer.placementCount(), 2u);
    EXPECT_EQ(layer.Sprites()[0].y, 40);
    EXPECT_FALSE(ExtraLayer().FillRectangularArea(kSquare, 0, 0, 1, 1));
}

TEST_F(ExtraEditingTest, ColoursAndPropertiesChangeThroughThePointerOrTheNode)
{
    ASSERT_TRUE(layer.AddNewSprite(kSquare, 0, 0, 50, 50, 0, 0));
    // Pointer (0, 0) in a view at (50, 50) is the decoration's own place. In the next call the
    // pointer lands at (550, 550), out of reach, and nothing is coloured.
    EXPECT_TRUE(layer.SetNewSpriteColor(1, 2, 3, 4, 0, 0, 50, 50));
    EXPECT_FALSE(layer.SetNewSpriteColor(1, 2, 3, 4, 500, 500, 50, 50));
    uint8_t r = 0, g = 0, b = 0, a = 0;
    layer.GetSpriteColor(&layer.Sprites()[0], &r, &g, &b, &a);
    // Packs the channels into one number, so two swapped channels show up: red and green exchanged
    // would give 2134.
    EXPECT_EQ(r * 1000 + g * 100 + b * 10 + a, 1234);
    ExtraLayer::ExtraLayerSprite* node = nullptr;
    ASSERT_TRUE(layer.ConvertPositionToSprite(50, 50, 0, 0, &node, nullptr));
    // Setting a sprite that does not exist removes the decoration and still counts as success. The
    // node must not be used after this.
    EXPECT_TRUE(layer.SetSpriteProperties(node, 29999, 255, 255, 255, 255));
    EXPECT_EQ(layer.placementCount(), 0u);
}

} // namespace
