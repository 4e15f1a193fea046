// The editing operations of the map manager: new maps and their texts, the
// duplicate test, renumbering and a level's resource list.
#include <cstring>

#include "AirBarrierLayerManager.h"
#include "AmbientSoundLayerManager.h"
#include "BackgroundLayerManager.h"
#include "ExtraLayerManager.h"
#include "GroundUnitLayerManager.h"
#include "Logger.h"
#include "MResource.h"
#include "MapBarrierLayerManager.h"
#include "MapManager.h"
#include "ParticleLayerManager.h"
#include "ResourceListManager.h"
#include "ResourceListRouting.h"
#include "TileLayerManager.h"

namespace {

// The most characters a map text keeps (its field holds them and the ending zero).
constexpr long kTextCharacters = MapRecord::kTextSize - 1;
// Map N's picture is the sprite sheet kMapPictureBase + N.
constexpr uint32_t kMapPictureBase = 60000;

// Cuts the caller's own string in place, so that the text and its ending zero fit a record field:
// with a 256-byte field, 300 characters become 255 and shorter texts stay as they are.
void CutText(MString& text)
{
    if (text.Length() > kTextCharacters)
        text.Truncate(kTextCharacters);
}

} // namespace

// Builds a map record under an unused ID, adds it to the table, then lets CreateRequiredLayers
// load or make the map's layers. The result tells whether the record was stored; a layer that
// could not be built is only logged.
bool MapManager::StoreMapProperties(int32_t* mapIndex, MString& name, MString& description, MString& location,
                                    MString& author, uint32_t horizontalNodes, uint32_t verticalNodes,
                                    uint32_t triangleWidth, uint32_t triangleHeight, const MapLayers& layers)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Storing map properties:");
    LOG_FORMAT("  Name:                %s", name.Data());
    LOG_FORMAT("  Description:         %s", description.Data());
    LOG_FORMAT("  Location:            %s", location.Data());
    LOG_FORMAT("  Author:              %s", author.Data());
    LOG_FORMAT("  Horizontal nodes:    %d", static_cast<int>(horizontalNodes));
    LOG_FORMAT("  Vertical nodes:      %d", static_cast<int>(verticalNodes));
    LOG_FORMAT("  Triangle width:      %d", static_cast<int>(triangleWidth));
    LOG_FORMAT("  Triangle height:     %d", static_cast<int>(triangleHeight));
    const uint32_t id = GetNextUnusedResourceID(MapRecord::kFirstMapID);
    if (mapIndex == nullptr)
    {
        LOG_MESSAGE("The new layer index pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    // The index is the ID's distance from kFirstMapID. It is handed out before the record is
    // stored, so the caller must go by the return value, not by a changed index.
    const uint32_t n = id - MapRecord::kFirstMapID;
    *mapIndex = static_cast<int32_t>(n);
    // The cut comes before Make and CreateResource, so the record and the resource's description
    // get the same shortened name. The log lines above show the texts uncut.
    for (MString* text : {&name, &description, &location, &author})
        CutText(*text);
    MapRecord::MapPropertiesResource record =
        MapRecord::Make(n, name.Data(), description.Data(), location.Data(), author.Data(), horizontalNodes,
                        verticalNodes, triangleWidth, triangleHeight);
    MResource* resource = new MResource();
    if (!resource->CreateResource(MapRecord::kType, id, name.Data(), sizeof(record), &record))
    {
        LOG_MESSAGE("Could not create the resource data for the new map.");
        delete resource;
        TRACE_FAILURE();
        return false;
    }
    // Once added, the resource belongs to the table and must not be deleted here; only a refused
    // one is still this function's to free.
    if (!AddResource(resource))
    {
        LOG_MESSAGE("Could not add new map resource to map list.");
        delete resource;
        TRACE_FAILURE();
        return false;
    }
    // The layers are made from the record as held.
    MapRecord::MapPropertiesResource* held = MapRecordOf(static_cast<int32_t>(n), "The new map %d was not stored.");
    if (held != nullptr)
        CreateRequiredLayers(held, static_cast<int32_t>(n), layers);
    LOG_FORMAT("Number of map resources is now %d.", static_cast<int>(table.Count()));
    return true;
}

// Overwrites the four texts inside the stored record itself; its grid sizes and layer IDs stay,
// and no layer is rebuilt.
bool MapManager::StoreMapTextProperties(int32_t mapIndex, MString& name, MString& description, MString& location,
                                        MString& author)
{
    TRACE_FUNCTION();
    MapRecord::MapPropertiesResource* record =
        MapRecordOf(mapIndex, "The background map with index %d does not exist.");
    if (record == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    // Needs no null test, since MapRecordOf has just found this same resource and its data.
    MResource* resource = GetResourceFromResourceID(ComputeMapLayerResourceID(mapIndex));
    resource->SetResourceDescription(&name);
    struct Field
    {
        MString* text;
        char* field;
    };
    for (const Field& f : {Field{&name, record->name}, Field{&description, record->description},
                           Field{&location, record->location}, Field{&author, record->author}})
    {
        // Must precede the copy, which takes Length() + 1 bytes: at most kTextSize, so it cannot
        // run into the next field. "abc" copies four bytes.
        CutText(*f.text);
        // The text and its ending zero; what the field held after them stays.
        std::memcpy(f.field, f.text->Data(), static_cast<size_t>(f.text->Length()) + 1);
    }
    return true;
}

// Two maps count as equal when the stretches listed in kMapComparedStretches agree; the table, not
// this member, decides which bytes matter.
bool MapManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const
{
    return FindEqualRecord(candidate, sizeof(MapRecord::MapPropertiesResource), MapRecord::kMapComparedStretches,
                           foundID);
}

// The fields to renumber come from the kMapReferences table, so a new reference in the record has
// to be entered there.
void MapManager::TranslateResourceIDs(MResource* resource) const
{
    record_editing::TranslateReferences(resource, sizeof(MapRecord::MapPropertiesResource),
                                        MapRecord::kMapReferences);
}

// Lists what map `mapID` needs for `level`: first whatever each of its layers names, then the
// map's picture. An ID that is not stored, or a missing list manager, lists nothing.
void MapManager::AddResourceListInfo(uint32_t level, uint32_t mapID)
{
    int32_t mapIndex = 0;
    if (ResourceListManager::resourceListManager == nullptr || !GetLayerIndexFromResourceID(mapID, &mapIndex))
        return;
    MapRecord::MapPropertiesResource* record =
        MapRecordOf(mapIndex, "The background map with layer index %d does not exist.");
    if (record == nullptr)
        return;
    const uint32_t n = static_cast<uint32_t>(mapIndex);
    // Writes map N's layer IDs into the stored record, so listing a map can change it; this is why
    // the member is not const.
    MapRecord::SetLayerIDs(record, n);
    using MapRecord::LayerResourceID;
    // One manager holds all three background meshes and so appears three times. The type and boss
    // layers are left out because their records name no resources.
    const struct
    {
        const LayerResourceManager* manager;
        MapRecord::LayerKind kind;
    } layersListed[] = {
        {managers.background, MapRecord::kBottomLayer},     {managers.background, MapRecord::kMiddleLayer},
        {managers.background, MapRecord::kTopLayer},        {managers.tile, MapRecord::kTileLayer},
        {managers.extra, MapRecord::kExtraLayer},           {managers.groundUnit, MapRecord::kGroundUnitLayer},
        {managers.airBarrier, MapRecord::kAirBarrierLayer}, {managers.particle, MapRecord::kParticleLayer},
        {managers.ambientSound, MapRecord::kAmbientSoundLayer}, {managers.mapBarrier, MapRecord::kMapBarrierLayer},
    };
    // A manager stays null until Initialize has bound it; its layers are then passed over and the
    // rest still listed.
    for (const auto& layer : layersListed)
        if (layer.manager != nullptr)
            layer.manager->AddResourceListInfo(level, LayerResourceID(layer.kind, n));
    // Map 3's picture, for example, is sprite sheet 60003, entered as needed by the map's own ID.
    ListReferencedResource(level, FourCharCode("SPRT"), kMapPictureBase + n, "map", mapID);
}
