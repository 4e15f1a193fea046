// The particle emitter layer over a particle pool of the test's own (the
// emission rule, inactive emitters, no allocation in play) and the ambient
// sound layer over sound records of the test's own (resolving, the index the
// drone player keeps, the reach of the index table).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../weapons/ParticleFixture.h"
#include "AllocationCounter.h"
#include "AmbientSoundLayer.h"
#include "ContainerBuilder.h"
#include "ParticleLayer.h"
#include "SoundRecordFixture.h"
#include "VideoTimer.h"

namespace {

class ParticleLayerTest : public ParticleFixture
{
protected:
    void SetUp() override
    {
        ParticleFixture::SetUp();
        // Particles that live long enough to be counted.
        kind = Add(1001, Kind([](ParticlePropertiesResource& r) { r.lifetimeMin = r.lifetimeMax = 100.0f; }));
        layer.effects = &effects;
        layer.tables = &tables;
        layer.videoTimer = &state.timer;
        ASSERT_TRUE(layer.InitializeLayer());
    }
    // Steps the layer and the pool `steps` times; the particles started.
    size_t Emitted(int steps)
    {
        const size_t before = Live().size();
        for (int i = 0; i < steps; i++)
        {
            layer.Update();
            Step();
        }
        return Live().size() - before;
    }

    uint32_t kind = 0;
    ParticleLayer layer;
};

// Rates per second at 0.01 s a step, the accumulator's start cleared so the
// count is exact: what a second gives, and what never emits.
TEST_F(ParticleLayerTest, EmittersStartTheirRateOfParticlesASecond)
{
    const struct
    {
        const char* what;
        float rate;
        uint32_t kindID;
        size_t perSecond;
    } cases[] = {
        {"150 a second", 150, 1001, 150},  // 1.5 a step: 1 and 2 in turn
        {"6 a second", 6, 1001, 5},        // the sixth waits for a gain past 1.0
        {"rate 0", 0, 1001, 0},
        {"negative rate", -20, 1001, 0},
        {"unknown kind", 50, 4242, 0},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(layer.InitializeLayer());
        ASSERT_TRUE(layer.AddNewEmitterWithProperties(10, 20, c.rate, c.kindID));
        ASSERT_EQ(layer.count(), 1u) << c.what;
        auto& emitter = const_cast<ParticleLayer::ParticleLayerEmitter&>(layer.Emitters()[0]);
        emitter.accumulator = 0;
        EXPECT_EQ(emitter.active, c.kindID == 1001 ? 1u : 0u) << c.what;
        EXPECT_EQ(Emitted(100), c.perSecond) << c.what;
    }
}

TEST_F(ParticleLayerTest, AStoredLayerIsReadResolvedAndWrittenBack)
{
    const std::vector<uint8_t> bytes =
        ParticleLayerRecord::Write({{1001, 5, 6, 30}, {4242, 7, 8, 9}}, ResourceLayout::kBigEndian);
    MResource stored;
    ASSERT_TRUE(stored.CreateResource(ParticleLayerRecord::kType, 90000, "Particle layer: Index 0",
                                      uint32_t(bytes.size()), bytes.data()));
    ASSERT_TRUE(layer.InitializeLayerFromResource(&stored));
    ASSERT_EQ(layer.count(), 2u);
    EXPECT_EQ(layer.Emitters()[0].active, 1u);
    EXPECT_EQ(layer.Emitters()[0].kindIndex, kind);
    EXPECT_FLOAT_EQ(layer.Emitters()[0].left, 5 - 16);
    // An unknown kind stays, silent, and is written back.
    EXPECT_EQ(layer.Emitters()[1].active, 0u);
    std::unique_ptr<MResource> written(layer.GetParticleLayerResource(90000, "Particle layer: Index 0",
                                                                      ResourceLayout::kBigEndian));
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(written->GetResourceLength(), bytes.size());
    EXPECT_EQ(std::memcmp(written->GetResourceDataPointer(), bytes.data(), bytes.size()), 0);
    uint32_t uses = 0;
    EXPECT_TRUE(layer.IsResourceIDUsed(4242, &uses));
    EXPECT_EQ(uses, 1u);
}

TEST_F(ParticleLayerTest, EmittingAllocatesNothing)
{
    for (int i = 0; i < 20; i++)
        ASSERT_TRUE(layer.AddNewEmitterWithProperties(float(i * 10), 0, 40, 1001));
    Emitted(10);
    const size_t live = Live().size();
    const size_t before = AllocationsSoFar();
    for (int i = 0; i < 100; i++)
        layer.Update();
    EXPECT_EQ(AllocationsSoFar(), before);
    EXPECT_GT(Live().size(), live + 500);
}

// Emitters are appended at the tail; an empty layer has none.
TEST_F(ParticleLayerTest, EmittersAreAppendedAtTheTail)
{
    EXPECT_EQ(layer.GetTailOfEmitterList(), nullptr);

    ParticleLayer::ParticleLayerEmitter emitter;
    emitter.kindID = 1001;
    emitter.x = -30;
    layer.AddNewEmitterToList(emitter);
    ASSERT_EQ(layer.count(), 1u);
    ASSERT_EQ(layer.GetTailOfEmitterList(), &layer.Emitters()[0]);
    EXPECT_EQ(layer.GetTailOfEmitterList()->x, -30);

    ASSERT_TRUE(layer.AddNewEmitterWithProperties(5, 6, 10, 1001));
    ASSERT_EQ(layer.count(), 2u);
    EXPECT_EQ(layer.GetTailOfEmitterList(), &layer.Emitters()[1]);
    EXPECT_EQ(layer.GetTailOfEmitterList()->x, 5);
}

class AmbientSoundLayerTest : public SoundRecordFixture
{
protected:
    void SetUp() override
    {
        SoundRecordFixture::SetUp();
        const int order = ResourceLayout::HostByteOrder();
        ContainerBuilder builder(order);
        builder.Add(SoundCategoryPropertiesResource::kType, 1000, SoundRecords::Category(1, 1, order));
        builder.Add(SoundEffectPropertiesResource::kType, 20003,
                    SoundRecords::Effect({1000}, 1.0f, SoundRecords::Tone(22050, 441), order));
        Load(builder);
        ASSERT_TRUE(effects.GetResourceIndex(20003, &surfIndex));
        layer.videoTimer = &clock;
    }
    uint32_t surfIndex = 0;
    VideoTimer clock;
    AmbientSoundLayer layer;
};

// A sound the manager does not hold leaves the emitter in place but silent,
// and it is stored again; indexes stay the list positions.
TEST_F(AmbientSoundLayerTest, EmittersResolveTheirSoundsAndKeepTheirIndexes)
{
    const std::vector<uint8_t> bytes = AmbientSoundLayerRecord::Write(
        {{20003, 100, 200, 60, 200}, {7777, 0, 0, 100, 100}, {20003, -50, 50, 100, 50}}, ResourceLayout::kLittleEndian);
    MResource stored;
    ASSERT_TRUE(stored.CreateResource(AmbientSoundLayerRecord::kType, 100000, "Ambient sound layer: Index 0",
                                      uint32_t(bytes.size()), bytes.data()));
    ASSERT_TRUE(layer.InitializeLayerFromResource(&stored));
    ASSERT_EQ(layer.emitterCount(), 3u);
    const struct
    {
        uint32_t index;
        uint32_t found;
        float x;
    } expected[] = {{0, 1, 100}, {1, 0, 0}, {2, 1, -50}};
    for (const auto& e : expected)
    {
        const AmbientSoundLayer::AmbientSoundLayerEmitter* emitter = layer[e.index];
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->index, e.index);
        EXPECT_EQ(emitter->soundFound, e.found);
        EXPECT_EQ(emitter->x, e.x);
        if (e.found == 1)
        {
            EXPECT_EQ(emitter->soundIndex, surfIndex);
        }
    }
    // An index past the end is the last emitter.
    EXPECT_EQ(layer[99], layer[2]);
    std::unique_ptr<MResource> written(layer.GetAmbientSoundLayerResource(1, "x", ResourceLayout::kLittleEndian));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(std::memcmp(written->GetResourceDataPointer(), bytes.data(), bytes.size()), 0);
}

// Emitters are appended at the tail, numbered by their place; an empty
// layer has none.
TEST_F(AmbientSoundLayerTest, EmittersAreAppendedAtTheTailNumberedByTheirPlace)
{
    ASSERT_TRUE(layer.InitializeLayer());
    EXPECT_EQ(layer.GetTailOfEmitterList(), nullptr);

    AmbientSoundLayer::AmbientSoundLayerEmitter emitter;
    emitter.soundID = 20003;
    emitter.index = 42;
    layer.AddNewEmitterToList(emitter);
    ASSERT_EQ(layer.emitterCount(), 1u);
    ASSERT_EQ(layer.GetTailOfEmitterList(), &layer.Emitters()[0]);
    EXPECT_EQ(layer.GetTailOfEmitterList()->index, 0u);

    ASSERT_TRUE(layer.AddNewEmitterWithProperties(8, 9, 100, 100, 20003));
    layer.AddNewEmitterToList(emitter);
    ASSERT_EQ(layer.emitterCount(), 3u);
    EXPECT_EQ(layer.GetTailOfEmitterList(), &layer.Emitters()[2]);
    EXPECT_EQ(layer.GetTailOfEmitterList()->index, 2u);
    EXPECT_EQ(layer.Emitters()[1].index, 1u);
    EXPECT_EQ(layer.Emitters()[1].x, 8);
    EXPECT_EQ(layer[2], layer.GetTailOfEmitterList()) << "the drone player finds it by its number";
}

// Only the first hundred emitters can be fetched by index: past them the
// layer answers none rather than reading outside its table.
TEST_F(AmbientSoundLayerTest, TheIndexTableReachesTheFirstHundred)
{
    AmbientSoundLayer unset;
    EXPECT_EQ(unset[0], nullptr);
    uint32_t count = 5;
    EXPECT_FALSE(unset.IsResourceIDUsed(20003, &count));
    EXPECT_EQ(count, 5u);

    ASSERT_TRUE(layer.InitializeLayer());
    EXPECT_EQ(layer[0], nullptr);
    for (int i = 0; i < 101; i++)
        ASSERT_TRUE(layer.AddNewEmitterWithProperties(float(i), 0, 100, 100, 20003));
    EXPECT_EQ(layer.Emitters()[100].index, 100u);
    ASSERT_NE(layer[99], nullptr);
    EXPECT_EQ(layer[99]->x, 99);
    EXPECT_EQ(layer[100], nullptr);
    EXPECT_EQ(layer[500], nullptr);
}

// The emitters keep their list places as their numbers through a
// renumbering and through the removal of one whose sound is gone.
TEST_F(AmbientSoundLayerTest, TrimmingAndRenumberingKeepEveryIndexAtItsListPlace)
{
    ASSERT_TRUE(layer.InitializeLayer());
    AmbientSoundLayer::AmbientSoundLayerEmitter kept, removed;
    kept.soundID = 20003;
    removed.soundID = 0xFFFFFFFF;
    layer.AddNewEmitterToList(kept);
    layer.AddNewEmitterToList(removed);
    layer.AddNewEmitterToList(kept);
    layer.GetTailOfEmitterList()->x = 5;
    layer.GetTailOfEmitterList()->index = 9;
    layer.ReindexEmitterList();
    EXPECT_EQ(layer.GetTailOfEmitterList()->index, 2u);
    EXPECT_EQ(layer.Emitters()[1].index, 1u);

    layer.TrimEmitterList();
    ASSERT_EQ(layer.emitterCount(), 2u);
    EXPECT_EQ(layer.Emitters()[1].x, 5);
    EXPECT_EQ(layer.Emitters()[1].index, 1u);
    EXPECT_EQ(layer[1], &layer.Emitters()[1]);
}

} // namespace
