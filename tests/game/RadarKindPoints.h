// The points one kind puts on the radar, as the world's radar sources hand
// them on: the sources visit every kind on the radar, and only the points
// that come with the blips of the kind named pass.
#pragma once

#include <cstring>

#include "Radar.h"
#include "WorldKinds.h"

namespace radar_kind_points {

struct Filter
{
    const RadarBlips* blips;
    RadarObjectVisitor visitor;
    void* context;
};

inline void Pass(void* context, const RadarBlips& blips, const RadarObject& object)
{
    const Filter& filter = *static_cast<const Filter*>(context);
    if (&blips == filter.blips)
        filter.visitor(filter.context, object);
}

// Calls `visitor` for each point `sources` give of the kind named `kind`;
// none when no kind of that name is on the radar.
inline void Visit(const RadarSources& sources, const World& w, const char* kind, RadarObjectVisitor visitor,
                  void* context)
{
    for (const WorldKind* row : WorldKindsByRadarRank())
        if (std::strcmp(row->name, kind) == 0)
        {
            Filter filter{&row->radar, visitor, context};
            sources.visit(w, &Pass, &filter);
        }
}

} // namespace radar_kind_points
