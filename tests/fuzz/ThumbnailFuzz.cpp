// 'THUM' records from outside: arbitrary bytes as a thumbnail record read
// through the thumbnail manager from a container (either byte order) and
// from the preferences, each turned into a picture with its texture.
//
// Input: byte 0 picks the container's byte order (bit 0); the rest is the record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSetUp.h"
#include "FuzzSupport.h"
#include "MPreferences.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "PreferencesFolder.h"
#include "Thumbnail.h"
#include "ThumbnailManager.h"

namespace {

// Feeds one record to the thumbnail code by two routes, a container file and a preferences file,
// both ending in Show, which turns each stored record into a picture and packs it again. Each
// route has its own block and its own local manager, so nothing read by the first reaches the
// second. The process-wide manager and preferences pointers are saved before use and put back,
// because the objects here live on the stack and one process runs many inputs.
PreferencesFolder& Folder()
{
    static PreferencesFolder folder;
    return folder;
}

void Show(const ThumbnailManager& manager)
{
    // A record that fails to load is a normal outcome here; only a failing Initialize stops the
    // run.
    for (uint32_t index = 0; index < manager.ResourceCount(); ++index)
    {
        const MResource* record = manager.GetResource(index);
        Thumbnail picture;
        FUZZ_REQUIRE(picture.Initialize());
        if (record != nullptr && picture.InitializeFromResource(record))
        {
            uint8_t* stored = nullptr;
            uint32_t length = 0;
            // The packed copy belongs to the caller and is an array, hence delete[].
            if (picture.StoreResourceData(&stored, &length))
                delete[] stored;
        }
        picture.CleanUpThumbnail();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FUZZ_REQUIRE(fuzz::DrawingContext());
    if (size < 1)
        return 0;
    fuzz::ByteOrderGuard order;
    // A one-byte input gives an empty record, which still takes both routes.
    const std::vector<uint8_t> record(data + 1, data + size);
    ThumbnailManager* const saved = ThumbnailManager::thumbnailManager;

    {
        ContainerBuilder builder(fuzz::OrderOf(data[0]));
        builder.Add(ThumbnailManager::kThumbnailType, ThumbnailManager::kFirstThumbnailID, record)
            .Add(ThumbnailManager::kThumbnailType, 20000, record);
        if (builder.WriteTo(Folder().File("thumbnails.orvx")))
        {
            MResourceFile file;
            if (file.OpenResourceFile(&Folder().path, "thumbnails.orvx"))
            {
                ThumbnailManager manager;
                FUZZ_REQUIRE(manager.Initialize());
                manager.ReadThumbnailResources(&file, ThumbnailManager::kFirstThumbnailID, 20000);
                // Asks by ID for the record that also sits at the upper bound of the range just
                // read.
                manager.ReadThumbnailResource(&file, 20000);
                Show(manager);
                file.CloseResourceFile();
            }
        }
    }

    {
        MPreferences store;
        MPreferences* const savedStore = MPreferences::preferences;
        if (store.Initialize("thumbnail-fuzz.prefs"))
        {
            MPreferences::preferences = &store;
            auto* resource = new MResource;
            if (resource->CreateResource(ThumbnailManager::kThumbnailType, ThumbnailManager::kFirstThumbnailID + 1,
                                         ThumbnailManager::kDescription, static_cast<uint32_t>(record.size()),
                                         record.data()) &&
                store.AddCustomResource(resource))
                resource = nullptr;
            // The store owns the resource once AddCustomResource succeeds, and the pointer is then
            // null, so this frees it only after a failure.
            delete resource;
            // The manager reads the pilots' portraits straight from the saved file.
            ThumbnailManager manager;
            if (store.SavePreferencesFile() && manager.Initialize())
            {
                // The record was stored at the first ID plus 1, inside this range.
                manager.GetThumbnailsFromPreferences(ThumbnailManager::kFirstThumbnailID,
                                                     ThumbnailManager::kFirstThumbnailID + 16);
                Show(manager);
                manager.AddThumbnailsToPreferences(ThumbnailManager::kFirstThumbnailID,
                                                   ThumbnailManager::kFirstThumbnailID + 16);
            }
        }
        // Must happen before the block ends, since the pointer refers to the local store.
        MPreferences::preferences = savedStore;
    }
    ThumbnailManager::thumbnailManager = saved;
    return 0;
}
