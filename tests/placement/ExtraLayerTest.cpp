// The decoration layer over a sprite manager of the test's own: building
// from a stored record, what processing drops, the animation modes, the
// drawing order and culling, writing back, and no allocation in play.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "EffectsTestState.h"
#include "ExtraLayer.h"
#include "LogCapture.h"
#include "MResource.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "SpriteRecordBuilder.h"
#include "SpriteManager.h"
#include "VideoTimer.h"

namespace {

constexpr uint32_t kStill = 20001, kLooping = 20002, kSwinging = 20003;

class ExtraLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.AddSheet(kStill, 1, 0.0, 0, 32));
        ASSERT_TRUE(state.AddSheet(kLooping, 4, 10.0, 0, 16));
        ASSERT_TRUE(state.AddSheet(kSwinging, 4, 10.0, 1, 16));
        layer.videoTimer = &state.timer;
    }
    // A stored layer of `entries` in `order`, as a resource.
    static std::unique_ptr<MResource> Stored(const std::vector<ExtraLayerRecord::Entry>& entries, int order)
    {
        const std::vector<uint8_t> bytes = ExtraLayerRecord::Write(entries, order);
        auto resource = std::make_unique<MResource>();
        EXPECT_TRUE(resource->CreateResource(ExtraLayerRecord::kType, 50000, "Extra layer: Index 0",
                                             uint32_t(bytes.size()), bytes.data()));
        return resource;
    }
    static ExtraLayerRecord::Entry At(uint32_t id, double x, double y)
    {
        ExtraLayerRecord::Entry e;
        e.spriteNumber = id - ExtraLayer::kSpriteIDBase;
        e.x = x, e.y = y;
        return e;
    }

    EffectsTestState state;
    ExtraLayer layer;
};

// Records keep their order; one whose sprite is missing is dropped with one
// log line and the others close up behind it.
TEST_F(ExtraLayerTest, BuildsFromEitherByteOrderAndDropsMissingSprites)
{
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        ExtraLayerRecord::Entry shadowed = At(kStill, 100, 100);
        shadowed.shadowX = 40, shadowed.shadowY = -20;
        shadowed.red = 10;
        const ExtraLayerRecord::Entry missing = At(20999, 0, 0);
        LogCapture log;
        const auto stored = Stored({At(kLooping, 1, 2), missing, shadowed}, order);
        ASSERT_TRUE(layer.InitializeLayerFromResource(stored.get()));
        EXPECT_TRUE(log.Contains("Image index lookup failure."));
        ASSERT_EQ(layer.placementCount(), 2u);
        const auto& sprites = layer.Sprites();
        EXPECT_EQ(sprites[0].resourceID, kLooping);
        EXPECT_EQ(sprites[1].resourceID, kStill);
        // The 32-unit frame, widened by the shadow 40 to the right and 20 down.
        EXPECT_FLOAT_EQ(sprites[1].left, 84);
        EXPECT_FLOAT_EQ(sprites[1].right, 116 + 40);
        EXPECT_FLOAT_EQ(sprites[1].bottom, 84 - 20);
        EXPECT_FLOAT_EQ(sprites[1].top, 116);
        EXPECT_EQ(sprites[1].hasShadow, 1u);
        EXPECT_EQ(sprites[1].red, 10);
        // The animated one starts somewhere in its four frames.
        EXPECT_GE(sprites[0].currentFrame, 0.0f);
        EXPECT_LT(sprites[0].currentFrame, 4.0f);
        EXPECT_TRUE(layer.IsResourceIDUsed(kStill));
        uint32_t count = 9;
        EXPECT_FALSE(layer.IsResourceIDUsed(kSwinging, &count));
        EXPECT_EQ(count, 0u);
    }
}

TEST_F(ExtraLayerTest, WritesBackWhatItRead)
{
    ExtraLayerRecord::Entry tinted = At(kStill, -50, 75);
    tinted.alpha = 100;
    tinted.rotation = 2.0;
    const auto stored = Stored({At(kLooping, 10, 20), tinted}, ResourceLayout::kBigEndian);
    ASSERT_TRUE(layer.InitializeLayerFromResource(stored.get()));
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        std::unique_ptr<MResource> written(layer.GetExtraLayerResource(50000, "Extra layer: Index 0", order));
        ASSERT_NE(written, nullptr);
        ExtraLayer again;
        again.videoTimer = &state.timer;
        ASSERT_TRUE(again.InitializeLayerFromResource(written.get()));
        ASSERT_EQ(again.placementCount(), 2u);
        EXPECT_EQ(again.Sprites()[1].alpha, 100);
        EXPECT_NEAR(again.Sprites()[1].rotation, 2.0, 1e-3);
        EXPECT_EQ(again.Sprites()[0].x, 10);
    }
    ExtraLayer unset;
    EXPECT_EQ(unset.GetExtraLayerResource(1, "x"), nullptr);
}

// Loop forward wraps to the first frame; back and forth turns at the ends.
TEST_F(ExtraLayerTest, AnimationModes)
{
    ASSERT_TRUE(layer.InitializeLayer());
    ASSERT_TRUE(layer.AddNewSpriteWithProperties(0, 0, 0, kLooping, 255, 255, 255, 255, 0, 0));
    ASSERT_TRUE(layer.AddNewSpriteWithProperties(0, 0, 0, kSwinging, 255, 255, 255, 255, 0, 0));
    ASSERT_TRUE(layer.AddNewSpriteWithProperties(0, 0, 0, kStill, 255, 255, 255, 255, 0, 0));
    auto& sprites = const_cast<std::vector<ExtraLayer::ExtraLayerSprite>&>(layer.Sprites());
    sprites[0].currentFrame = 0;
    sprites[1].currentFrame = 0;
    std::vector<int> forward, swinging;
    // 10 frames a second at 0.01 s a step: a frame every ten steps.
    for (int step = 0; step < 100; step++)
    {
        layer.Update();
        if (step % 10 == 5)
        {
            forward.push_back(int(sprites[0].currentFrame));
            swinging.push_back(int(sprites[1].currentFrame));
        }
    }
    EXPECT_EQ(forward, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(swinging, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1, 2, 3}));
    // A single frame is never animated.
    const float still = sprites[2].currentFrame;
    layer.Update();
    EXPECT_EQ(sprites[2].currentFrame, still);
}

// The decorations animate by the step of the clock the layer is lent and its
// set-up reseeds from that clock's time, whatever the program's clock says;
// a layer lent none is not made ready.
TEST_F(ExtraLayerTest, AnimatesAndReseedsByTheClockItIsLent)
{
    // The program's clock far from the lent one and at five times its step.
    VideoTimer program;
    program.clock = 5000.0;
    program.fixedStep = 0.05;
    VideoTimer::videoTimer = &program;
    VideoTimer other;
    other.clock = 250.0;
    ExtraLayer second;
    second.videoTimer = &other;

    ASSERT_TRUE(layer.InitializeLayer());
    ASSERT_TRUE(second.InitializeLayer());
    EXPECT_EQ(layer.random.Draws().currentSeed, RandomNumber::SeedFromClock(state.timer.clock));
    EXPECT_EQ(second.random.Draws().currentSeed, RandomNumber::SeedFromClock(other.clock));

    ASSERT_TRUE(layer.AddNewSpriteWithProperties(0, 0, 0, kLooping, 255, 255, 255, 255, 0, 0));
    auto& sprites = const_cast<std::vector<ExtraLayer::ExtraLayerSprite>&>(layer.Sprites());
    sprites[0].currentFrame = 0;
    for (int step = 0; step < 15; step++)
        layer.Update();
    EXPECT_NEAR(sprites[0].currentFrame, 1.5f, 1e-4) << "15 steps of 0.01 s at 10 frames a second";

    LogCapture log;
    ExtraLayer unlent;
    EXPECT_FALSE(unlent.InitializeLayer());
    EXPECT_NE(log.Content().find("No clock was lent to the decorations' layer."), std::string::npos);
}

// Decorations are appended at the tail; an empty layer has none.
TEST_F(ExtraLayerTest, DecorationsAreAppendedAtTheTail)
{
    ASSERT_TRUE(layer.InitializeLayer());
    EXPECT_EQ(layer.GetTailOfSpriteList(), nullptr);

    ExtraLayer::ExtraLayerSprite node;
    node.resourceID = kStill;
    node.x = 12.5f;
    layer.AddNewSpriteToList(node);
    ASSERT_EQ(layer.placementCount(), 1u);
    ASSERT_NE(layer.GetTailOfSpriteList(), nullptr);
    EXPECT_EQ(layer.GetTailOfSpriteList(), &layer.Sprites()[0]);
    EXPECT_EQ(layer.GetTailOfSpriteList()->x, 12.5f);

    ASSERT_TRUE(layer.AddNewSpriteWithProperties(40, 50, 0, kLooping, 255, 255, 255, 255, 0, 0));
    ASSERT_EQ(layer.placementCount(), 2u);
    EXPECT_EQ(layer.GetTailOfSpriteList(), &layer.Sprites()[1]);
    EXPECT_EQ(layer.GetTailOfSpriteList()->resourceID, kLooping);
    EXPECT_EQ(layer.Sprites()[0].x, 12.5f) << "the first stays first";

    layer.DeleteAllSprites();
    EXPECT_EQ(layer.GetTailOfSpriteList(), nullptr);
}

// One decoration processed anew takes its sprite's bounds at its place; one
// whose sprite is not found leaves the layer with the same pass.
TEST_F(ExtraLayerTest, ADecorationProcessedAgainTakesItsBoundsOrLeaves)
{
    LogCapture log;
    ASSERT_TRUE(layer.InitializeLayer());
    ExtraLayer::ExtraLayerSprite node;
    node.resourceID = kStill;
    node.x = 10;
    node.y = 20;
    layer.AddNewSpriteToList(node);
    layer.AddNewSpriteToList(node);
    ExtraLayer::ExtraLayerSprite& tail = *layer.GetTailOfSpriteList();
    layer.ProcessExtraLayerSprite(tail);
    ASSERT_EQ(layer.placementCount(), 2u);
    ASSERT_NE(tail.sprite, nullptr);
    EXPECT_GT(tail.width, 0.0f);
    EXPECT_EQ(tail.left, tail.x - tail.width / 2);
    EXPECT_EQ(tail.top, tail.y + tail.height / 2);
    EXPECT_EQ(layer.Sprites()[0].sprite, nullptr) << "the other is left as it was";

    layer.GetTailOfSpriteList()->resourceID = 9999;
    layer.ProcessExtraLayerSprite(*layer.GetTailOfSpriteList());
    EXPECT_EQ(layer.placementCount(), 1u);
    EXPECT_TRUE(log.Contains("Image index lookup failure."));
}

// A decoration added with a sprite that is not found joins the list marked
// for removal, with one "Image index lookup failure." line: it is neither
// drawn nor written, and the next removal pass (the next decoration's) takes
// it out.
TEST_F(ExtraLayerTest, ADecorationAddedWithoutItsSpriteStaysMarkedUntilTheNextRemovalPass)
{
    LogCapture log;
    ASSERT_TRUE(layer.InitializeLayer());
    ASSERT_TRUE(layer.AddNewSpriteWithProperties(10, 20, 0, kStill, 255, 255, 255, 255, 0, 0));
    ASSERT_TRUE(layer.AddNewSpriteWithProperties(30, 40, 0, 20999, 255, 255, 255, 255, 0, 0));
    ASSERT_EQ(layer.placementCount(), 2u);
    EXPECT_EQ(layer.GetTailOfSpriteList(), &layer.Sprites()[1]);
    EXPECT_EQ(layer.Sprites()[1].resourceID, ExtraLayer::kRemoved);
    EXPECT_EQ(layer.Sprites()[1].sprite, nullptr);
    EXPECT_TRUE(log.Contains("Image index lookup failure."));

    std::unique_ptr<MResource> written(layer.GetExtraLayerResource(50000, "Extra layer: Index 0"));
    ASSERT_NE(written, nullptr);
    ExtraLayer again;
    again.videoTimer = &state.timer;
    ASSERT_TRUE(again.InitializeLayerFromResource(written.get()));
    ASSERT_EQ(again.placementCount(), 1u) << "the marked one is not written";
    EXPECT_EQ(again.Sprites()[0].resourceID, kStill);

    ASSERT_TRUE(layer.AddNewSpriteWithProperties(50, 60, 0, kLooping, 255, 255, 255, 255, 0, 0));
    ASSERT_EQ(layer.placementCount(), 2u);
    EXPECT_EQ(layer.Sprites()[0].resourceID, kStill);
    EXPECT_EQ(layer.Sprites()[1].resourceID, kLooping);
}

// The stored number 0x7FFF names sprite 65535 whatever the base.
TEST_F(ExtraLayerTest, TheLastNumberNamesSprite65535)
{
    ASSERT_TRUE(state.AddSheet(65535, 1, 0.0, 0, 8));
    std::vector<uint8_t> bytes = ExtraLayerRecord::Write({At(kStill, 0, 0)}, ResourceLayout::HostByteOrder());
    const uint16_t number = ExtraLayerRecord::kLastSpriteNumber;
    std::memcpy(bytes.data() + 96, &number, 2);
    MResource resource;
    ASSERT_TRUE(resource.CreateResource(ExtraLayerRecord::kType, 1, "last", uint32_t(bytes.size()), bytes.data()));
    ASSERT_TRUE(layer.InitializeLayerFromResource(&resource));
    ASSERT_EQ(layer.placementCount(), 1u);
    EXPECT_EQ(layer.Sprites()[0].resourceID, 65535u);
}

// Drawing culls with the widened box and keeps the record order; the draw
// records are taken from the layer's own list, so the order is the list's.
TEST_F(ExtraLayerTest, CullingUsesTheShadowWidenedBoxAndTheMargins)
{
    ASSERT_TRUE(layer.InitializeLayer());
    // View 0..100 x 0..100. A sprite of 32 units just right of the view...
    ASSERT_TRUE(layer.AddNewSpriteWithProperties(120, 50, 0, kStill, 255, 255, 255, 255, 0, 0));
    // ...one beyond it whose shadow reaches back in...
    ASSERT_TRUE(layer.AddNewSpriteWithProperties(-40, 50, 0, kStill, 255, 255, 255, 255, 30, 0));
    // ...and one far away.
    ASSERT_TRUE(layer.AddNewSpriteWithProperties(500, 500, 0, kStill, 255, 255, 255, 255, 0, 0));
    const auto meets = [&](const ExtraLayer::ExtraLayerSprite& s, double margin) {
        return s.right >= 0 - margin && s.left <= 100 + margin && s.top >= 0 - margin && s.bottom <= 100 + margin;
    };
    const auto& sprites = layer.Sprites();
    EXPECT_FALSE(meets(sprites[0], 0));
    EXPECT_TRUE(meets(sprites[0], 10));
    EXPECT_TRUE(meets(sprites[1], 0));
    EXPECT_FALSE(meets(sprites[2], 100));
}

TEST_F(ExtraLayerTest, AStepAllocatesNothing)
{
    ASSERT_TRUE(layer.InitializeLayer());
    for (int i = 0; i < 50; i++)
        ASSERT_TRUE(layer.AddNewSpriteWithProperties(float(i), 0, 0, i % 2 ? kLooping : kSwinging, 255, 255, 255,
                                                     255, 0, 0));
    const size_t before = AllocationsSoFar();
    for (int step = 0; step < 200; step++)
        layer.Update();
    EXPECT_EQ(AllocationsSoFar(), before);
}

TEST_F(ExtraLayerTest, ARefusedRecordLeavesTheLayerAsItWas)
{
    ASSERT_TRUE(layer.InitializeLayer());
    ASSERT_TRUE(layer.AddNewSpriteWithProperties(1, 1, 0, kStill, 255, 255, 255, 255, 0, 0));
    std::vector<uint8_t> bytes = ExtraLayerRecord::Write({At(kStill, 0, 0)}, ResourceLayout::HostByteOrder());
    bytes.pop_back();
    MResource cut;
    ASSERT_TRUE(cut.CreateResource(ExtraLayerRecord::kType, 1, "cut", uint32_t(bytes.size()), bytes.data()));
    LogCapture log;
    EXPECT_FALSE(layer.InitializeLayerFromResource(&cut));
    EXPECT_TRUE(log.Contains("more than its 107 bytes hold"));
    EXPECT_EQ(layer.initialized, 1u);
    EXPECT_EQ(layer.placementCount(), 1u);
    EXPECT_FALSE(layer.InitializeLayerFromResource(nullptr));
}

// The highlight's first label is the name the decoration's sheet keeps in
// its record; a decoration whose sheet is missing shows its sprite's ID.
TEST_F(ExtraLayerTest, TheHighlightIsLabelledWithTheSheetsName)
{
    constexpr uint32_t kNamed = 20010;
    const std::vector<uint8_t> record = SpriteRecordBuilder(ResourceLayout::HostByteOrder())
                                            .Name("Palm grove")
                                            .Format(SpriteRecord::kRGBA)
                                            .Size(16, 16)
                                            .Fill({255, 255, 255, 255})
                                            .Build();
    ASSERT_TRUE(state.sprites->InitializeNewSpriteFromData(record.data(), uint32_t(record.size()), kNamed));
    const auto stored = Stored({At(kNamed, 10, 20), At(kStill, 30, 40)}, ResourceLayout::HostByteOrder());
    ASSERT_TRUE(layer.InitializeLayerFromResource(stored.get()));
    ASSERT_EQ(layer.placementCount(), 2u);
    char label[64];
    ExtraLayer::HighlightedSpriteName(layer.Sprites()[0], label, sizeof label);
    EXPECT_STREQ(label, "Palm grove");

    ExtraLayer::ExtraLayerSprite orphan = layer.Sprites()[1];
    orphan.sprite = nullptr;
    ExtraLayer::HighlightedSpriteName(orphan, label, sizeof label);
    EXPECT_STREQ(label, "Sprite 20001");
    // A short place takes what fits.
    char shortLabel[5];
    ExtraLayer::HighlightedSpriteName(layer.Sprites()[0], shortLabel, sizeof shortLabel);
    EXPECT_STREQ(shortLabel, "Palm");
}

} // namespace
