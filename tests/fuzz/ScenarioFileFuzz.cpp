// Arbitrary bytes as the records a scenario file offers to discovery and to
// the first loading steps: the check record, the titles, the level
// progression record and the description numbers and dates, in either byte
// order (chosen by the first byte). Nothing may crash, leak or read out of
// bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ContainerBuilder.h"
#include "FuzzSetUp.h"
#include "GameCheckManager.h"
#include "GameLevelRecords.h"
#include "General.h"
#include "ScenarioDiscovery.h"
#include "ScenarioFolder.h"
#include "ScenarioLoading.h"
#include "SharedWorld.h"
#include "UserInfo.h"
#include "World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScenarioFolder folder;
    [[maybe_unused]] static const bool ready = [] {
        FUZZ_REQUIRE(gameCheckManager.Initialize(General::general, UserInfo::userInfo));
        return true;
    }();
    if (size == 0)
        return 0;
    const int order = (data[0] & 1) ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
    const std::vector<uint8_t> bytes(data + 1, data + size);

    ContainerBuilder builder(order);
    const uint32_t types[] = {GameCheckLayout::kType, FourCharCode("TEXT"), GameLevelLayout::kProgressionType,
                              FourCharCode("DATE"), FourCharCode("LONG"), FourCharCode("DOUB")};
    for (uint32_t type : types)
        builder.Add(type, 1000, bytes);
    builder.Add(FourCharCode("DOUB"), 2001, bytes);
    builder.Add(FourCharCode("LONG"), 2004, bytes);
    if (!folder.Write("Orvex Saltra.orvx", builder))
        return 0;

    if (FindAllScenarios() && StartScenarioLoad(0))
    {
        ReadScenarioItem(world, 0);
        ReadScenarioItem(world, 1);
        EndScenarioLoad();
    }
    return 0;
}
