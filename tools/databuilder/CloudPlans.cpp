// The demo scenario's clouds: two 'MOLN' kinds over soft white puffs that the
// game tints, drawn over everything that flies:
//   1000 Fair-weather cloud - a wide, pale puff drifting slowly, its heading
//                             easing round every few seconds;
//   1001 Storm cloud        - a darker, ragged mass that turns slowly as it
//                             goes and jumps to a new heading now and then.
// The levels that place them are in DataBuilder.cpp (BuildLevels).
#include <cmath>
#include <utility>

#include "CloudPropertiesResource.h"
#include "DataBuilder.h"
#include "MFile.h"
#include "ProceduralCanvas.h"

namespace {

constexpr uint32_t kFrameSize = 160;
constexpr uint32_t kFirstSheet = 22700;

struct Puff
{
    float x, y, radius; // on a unit frame, y down
};

struct CloudPlan
{
    const char* name;
    std::vector<Puff> puffs;
    float opacity; // of the thickest part
};

const CloudPlan kPlans[] = {
    {"Fair-weather cloud",
     {{0.50f, 0.52f, 0.26f}, {0.32f, 0.56f, 0.20f}, {0.68f, 0.55f, 0.21f}, {0.42f, 0.40f, 0.18f},
      {0.60f, 0.38f, 0.17f}, {0.20f, 0.62f, 0.13f}, {0.80f, 0.62f, 0.13f}},
     0.60f},
    {"Storm cloud",
     {{0.50f, 0.50f, 0.27f}, {0.30f, 0.42f, 0.19f}, {0.70f, 0.44f, 0.20f}, {0.38f, 0.68f, 0.19f},
      {0.64f, 0.68f, 0.18f}, {0.18f, 0.55f, 0.12f}, {0.82f, 0.58f, 0.13f}, {0.52f, 0.26f, 0.14f}},
     0.75f},
};

// A soft white mass: every puff a round bump falling off smoothly to its
// edge, the sum eased so that overlaps thicken without a hard rim.
platform::Picture CloudFrame(const CloudPlan& plan)
{
    ProceduralCanvas canvas(kFrameSize, kFrameSize);
    const float size = static_cast<float>(kFrameSize);
    canvas.Glow(
        [&](float px, float py) {
            float sum = 0.0f;
            for (const Puff& puff : plan.puffs)
            {
                const float d = std::hypot(px / size - puff.x, py / size - puff.y) / puff.radius;
                if (d < 1.0f)
                    sum += (1.0f - d * d) * (1.0f - d * d);
            }
            return plan.opacity * (1.0f - std::exp(-2.5f * sum));
        },
        CanvasColor{1, 1, 1, 1});
    return canvas.ToPicture();
}

} // namespace

bool DataBuilder::BuildClouds(std::vector<Record>& records)
{
    using namespace CloudLayout;
    const bool swap = MFile::hostEndianness != MFile::kBigEndian;
    for (uint32_t k = 0; k < std::size(kPlans); k++)
    {
        const CloudPlan& plan = kPlans[k];
        const uint32_t sheet = kFirstSheet + k;
        if (!MakeSheet(sheet, plan.name, {CloudFrame(plan)}, false, 0, 0, 0, 0, 0, records))
            return false;

        CloudPropertiesResource r;
        MakeDefaultCloudRecord(&r);
        r.spriteImageID = sheet;
        r.wanderFlag = 1;
        if (k == 0)
        {
            r.minimumSpeed = 14, r.maximumSpeed = 26;
            r.minimumTurnRate = 4, r.maximumTurnRate = 8;
            r.minimumHeadingChange = 15, r.maximumHeadingChange = 40;
            r.minimumWanderInterval = 4, r.maximumWanderInterval = 9;
            r.scalePercent = 320;
            r.redPercent = 100, r.greenPercent = 100, r.bluePercent = 100;
        }
        else
        {
            r.minimumSpeed = 24, r.maximumSpeed = 40;
            r.instantTurnFlag = 1;
            r.minimumHeadingChange = 10, r.maximumHeadingChange = 30;
            r.minimumWanderInterval = 6, r.maximumWanderInterval = 12;
            r.spinFlag = 1;
            r.minimumSpinRate = 2, r.maximumSpinRate = 5;
            r.randomSpinDirectionFlag = 1;
            r.scalePercent = 400;
            r.redPercent = 62, r.greenPercent = 64, r.bluePercent = 72;
        }
        r.height = 96;
        r.shadowIntensityPercent = 35;
        std::vector<uint8_t> bytes(sizeof(r));
        RecordLayout::Write(r, kFields, swap, bytes.data());
        records.push_back({kType, kFirstID + k, plan.name, std::move(bytes)});
    }
    return true;
}
