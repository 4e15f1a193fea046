// What the ten layer resource managers share: each holds the stored layers of
// one kind (map N's layer is resource base + N), tells whether a map has one,
// sets a layer object up from it and stores a layer object back. They differ
// only in their kind's values (LayerKindDescription) and in the layer class
// they hand the records to. The nine kinds every map has one layer of are
// each a MapLayerManager of their layer class, whose steps their named
// members forward to; the background meshes (three layers a map) keep
// their own members.
//
// A manager reads and writes no byte of a layer record itself: parsing, byte
// order and validation are the layer's own.
#pragma once

#include <cstdint>
#include <cstdio>

#include "LayerEditingFormat.h"
#include "Logger.h"
#include "MFile.h"
#include "MResource.h"
#include "ResourceManager.h"

struct LayerKindDescription
{
    const char* className;   // "TileLayerManager"
    const char* word;        // "tile", in the middle of a sentence
    const char* capitalWord; // "Tile", at its start
    uint32_t type;
    uint32_t firstID;
    uint32_t capacity;
    uint32_t readFirstID;
    uint32_t readLastID;
    // How the editing members see the kind's stored records.
    const LayerEditingFormat* editing = nullptr;
};

struct WorldTables;

class LayerResourceManager : public ResourceManager
{
public:
    explicit LayerResourceManager(const LayerKindDescription& kind) : kind(kind) {}
    ~LayerResourceManager() { managerInitialized = 0; }

    bool Initialize();
    // The base's deletions, forgetting the byte order of what they delete.
    bool DeleteResource(uint32_t resourceID, bool deleteRecord);
    bool DeleteResources(uint32_t firstID, uint32_t lastID);
    bool ReadLayerResources(MResourceFile* file, ProgressCallback callback);
    bool LayerExists(uint32_t resourceID) const;
    // Adds a resource taken from elsewhere under the first unused ID from
    // `firstID` (from the kind's first ID without one).
    bool InitializeFromResource(MResource* resource, uint32_t firstID, uint32_t* outID);
    using ResourceManager::InitializeFromResource;

    // The editing members (nothing in the game calls them), one for every kind:
    // whether a layer equal to `candidate` is stored (its ID through `outID`),
    // among the IDs firstID to lastID when given;
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* outID) const;
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t firstID, uint32_t lastID,
                                  uint32_t* outID) const;
    // renumbers the resources the records of a layer name (sprite numbers
    // through the sprite base, the kind's own by default); a kind whose
    // records name nothing (type, boss) leaves it as it is;
    void TranslateResourceIDs(MResource* resource) const;
    void TranslateResourceIDs(MResource* resource, uint32_t spriteBase) const;
    // lists what the stored layer `layerID` needs in a level's resource list.
    void AddResourceListInfo(uint32_t level, uint32_t layerID) const;

    // Stores the layer as resource `resourceID`: `make(layer)` builds the new
    // resource first, and the stored one is replaced only when that worked,
    // so a failed store leaves the map's previous layer in place.
    template <class Layer, class Make>
    bool StoreLayer(const Layer* layer, uint32_t resourceID, const char* description, Make make)
    {
        // CheckLayer says why a layer cannot be stored; the null test is made
        // here as well, so that no path the optimiser sees follows a null layer.
        if (!CheckLayer(layer != nullptr, layer != nullptr && layer->initialized != 0) || layer == nullptr)
            return false;
        LOG_FORMAT("Generating a new %s layer resource for storage.", kind.word);
        return ReplaceResource(make(*layer, resourceID, description), resourceID);
    }

    // Sets the layer up from stored resource `resourceID` with `load(layer,
    // resource)`; a missing resource leaves the layer as it was.
    template <class Layer, class Load>
    bool InitializeLayer(Layer* layer, uint32_t resourceID, Load load)
    {
        if (layer == nullptr)
        {
            LOG_FORMAT("The %s layer pointer provided was NULL.", kind.word);
            return false;
        }
        const MResource* resource = StoredLayer(resourceID);
        if (resource == nullptr)
            return false;
        // The layer reads its record in the byte order of the container it
        // came from, not in that of whatever file was opened since (a saved
        // game, the score tables).
        const int32_t current = MFile::currentEndianness;
        MFile::currentEndianness = RecordOrder(resourceID);
        const bool loaded = load(*layer, resource);
        MFile::currentEndianness = current;
        return Loaded(loaded, resourceID);
    }

    const LayerKindDescription& Kind() const { return kind; }

    // ReadLayerResources under the name of the kind's own member (`traced`).
    bool ReadLayerResources(const char* traced, MResourceFile* file, ProgressCallback callback)
    {
        TraceScope orvexTraceScope_(__FILE__, __LINE__, traced);
        return ReadLayerResources(file, callback);
    }

    int32_t managerInitialized = 0;
    // The world's table, through which the records a layer names (ground
    // units, air and map barriers) list what they need; none: they list
    // nothing.
    const WorldTables* tables = nullptr;

private:
    bool CheckLayer(bool present, bool initialized) const;
    bool ReplaceResource(MResource* made, uint32_t resourceID);
    const MResource* StoredLayer(uint32_t resourceID) const;
    bool Loaded(bool loaded, uint32_t resourceID) const;
    // The byte order stored record `resourceID` is in: that of the container
    // it was read from, the host's for a layer stored by the program, and the
    // current one for a record this manager did not see come in.
    int32_t RecordOrder(uint32_t resourceID) const;
    void SetRecordOrder(uint32_t resourceID, int32_t order);
    void ForgetRecordOrders(uint32_t firstID, uint32_t lastID);

    // The records whose order is known: the record object itself, so that
    // one that replaced it under the same ID is not taken for it.
    struct KnownOrder
    {
        uint32_t id;
        const MResource* resource;
        uint8_t foreign;
    };
    static constexpr uint32_t kMostKnownOrders = 1024;
    KnownOrder knownOrders[kMostKnownOrders] = {};
    uint32_t knownOrderCount = 0;

    const LayerKindDescription& kind;
};

// The manager of a kind of which every map has one layer, map N's being
// resource FirstID + N: what its named members do, once. `MakeRecord` is
// the layer's member that makes the record it stores; each step is traced
// under the name of the member that forwards to it. The kind's description
// takes its first ID from kFirstID.
template <class Layer, MResource* (Layer::*MakeRecord)(uint32_t, const char*) const, uint32_t FirstID>
class MapLayerManager : public LayerResourceManager
{
public:
    static constexpr uint32_t kFirstID = FirstID;

    explicit MapLayerManager(const LayerKindDescription& kind) : LayerResourceManager(kind) {}

    // The resource ID of map N's layer.
    static constexpr uint32_t MapLayerID(uint32_t mapIndex) { return FirstID + mapIndex; }
    bool MapLayerExists(uint32_t mapIndex) const { return LayerExists(MapLayerID(mapIndex)); }

protected:

    // Replaces map N's stored layer by one made from `layer`, named
    // "<Kind> layer: Index N".
    bool StoreMapLayer(const char* traced, const Layer* layer, uint32_t mapIndex)
    {
        TraceScope orvexTraceScope_(__FILE__, __LINE__, traced);
        char description[40];
        std::snprintf(description, sizeof description, "%s layer: Index %u", Kind().capitalWord, mapIndex);
        return StoreLayer(layer, MapLayerID(mapIndex), description,
                          [](const Layer& l, uint32_t id, const char* text) { return (l.*MakeRecord)(id, text); });
    }

    // Sets `layer` up from map N's stored layer; `more` goes on to the
    // layer's set-up after the record (a sprite base).
    template <class... More>
    bool InitializeMapLayer(const char* traced, Layer* layer, uint32_t mapIndex, More... more)
    {
        TraceScope orvexTraceScope_(__FILE__, __LINE__, traced);
        return InitializeLayer(layer, MapLayerID(mapIndex), [more...](Layer& l, const MResource* r) {
            return l.InitializeLayerFromResource(r, more...);
        });
    }
};
