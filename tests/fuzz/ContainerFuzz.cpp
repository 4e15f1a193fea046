// Arbitrary bytes as a container file: open it, then read it the way the
// managers do (largest ID in range, exists, get) and take its fingerprint.
#include "FuzzSetUp.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "TempFolder.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Each input overwrites the same file in a temporary folder kept for the whole process, and is
// then opened as a container. Up to 64 entries are queried by index, and the type and ID of each
// steer lookups of neighbouring IDs.
struct FuzzFolder
{
    FuzzFolder()
    {
        FSRef reference{folder.Path()};
        FUZZ_REQUIRE(path.InitializePathFromDirectoryFSRef(&reference));
    }
    TempFolder folder;
    MPath path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzFolder fuzz;
    const std::string name = fuzz.folder.Join("Fuzz.orvx");
    // Mode "wb" truncates the file, so no bytes of a longer earlier input remain.
    FILE* stream = std::fopen(name.c_str(), "wb");
    FUZZ_REQUIRE(stream != nullptr);
    if (size > 0)
        std::fwrite(data, 1, size, stream);
    // Closing flushes the buffered bytes before the container is opened by name.
    std::fclose(stream);

    MResourceFile file;
    if (!file.OpenResourceFile(&fuzz.path, "Fuzz.orvx"))
        return 0;
    for (uint32_t index = 0; index < file.GetResourceCount() && index < 64; ++index)
    {
        uint32_t type = 0, id = 0, length = 0;
        if (!file.GetResourceInformation(index, &type, &id, &length))
            break;
        // Bounded walk so one input cannot take minutes.
        const uint32_t lowest = id > 8 ? id - 8 : 0;
        const uint32_t largest = file.GetLargestResourceIDInRange(type, lowest, lowest + 16);
        // ID 20 gives a window of 12 to 28; the second condition stops after 17 IDs whatever
        // largest is.
        for (uint32_t walk = lowest; walk <= largest && walk - lowest <= 16; ++walk)
        {
            if (!file.ResourceExists(type, static_cast<int32_t>(walk)))
                continue;
            std::unique_ptr<MResource> resource(file.GetResource(type, static_cast<int32_t>(walk)));
            // A null data pointer is accepted only when the length is zero.
            if (resource && resource->GetResourceLength() != 0 && resource->GetResourceDataPointer() == nullptr)
                __builtin_trap();
        }
        file.GetResourceTypeCountInRange(type, lowest, lowest + 16);
        file.GetIndexedResourceID(type, 1);
    }
    file.GetFileResourceInfo();
    file.CloseResourceFile();
    return 0;
}
