/*
 * Converts between stored emitter records and Entry values by giving the shared point layer reader
 * and writer a field table and a conversion for each direction.
 */
#include "ParticleLayerRecord.h"

namespace ParticleLayerRecord {

bool Read(const uint8_t* data, uint32_t length, std::vector<Entry>* out)
{
    return PointLayerRecord::ReadRecords<Record>(kType, "particle", kFields, data, length, out, [](const Record& r) {
        return Entry{r.kindID, double(r.x), double(r.y), double(r.rate)};
    });
}

std::vector<uint8_t> Write(const std::vector<Entry>& entries, int byteOrder)
{
    return PointLayerRecord::WriteRecords<Record>(
        kType, kFields, entries, byteOrder, [](const Entry& e) { return e.kindID < kKindLimit; },
        [](const Entry& e) {
            // Zeroed first, so the reserved bytes have a fixed value.
            Record r{};
            // Fits in 16 bits, since the filter above passes only kinds below kKindLimit.
            r.kindID = static_cast<uint16_t>(e.kindID);
            r.x = PointLayerRecord::ToField(e.x);
            r.y = PointLayerRecord::ToField(e.y);
            r.rate = PointLayerRecord::ToField(e.rate);
            return r;
        });
}

} // namespace ParticleLayerRecord
