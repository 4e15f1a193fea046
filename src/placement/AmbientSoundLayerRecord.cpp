/*
 * Converts between the stored 16-bit emitter records and the wider entries the layer works with,
 * leaving the header, the byte order and the length checks to the shared point layer code.
 */
#include "AmbientSoundLayerRecord.h"

namespace AmbientSoundLayerRecord {

bool Read(const uint8_t* data, uint32_t length, std::vector<Entry>* out)
{
    return PointLayerRecord::ReadRecords<Record>(kType, "ambient sound", kFields, data, length, out,
                                                 [](const Record& r) {
                                                     return Entry{r.soundID, double(r.x), double(r.y),
                                                                  double(r.volume), double(r.strength)};
                                                 });
}

std::vector<uint8_t> Write(const std::vector<Entry>& entries, int byteOrder)
{
    // The filter limits IDs to 30000, so the cast to 16 bits below loses nothing, and kRemoved
    // never reaches a record.
    return PointLayerRecord::WriteRecords<Record>(
        kType, kFields, entries, byteOrder, [](const Entry& e) { return e.soundID <= kHighestSoundID; },
        [](const Entry& e) {
            // Zeroing the whole record makes the reserved bytes go out as zeros.
            Record r{};
            r.soundID = static_cast<uint16_t>(e.soundID);
            r.x = PointLayerRecord::ToField(e.x);
            r.y = PointLayerRecord::ToField(e.y);
            r.volume = PointLayerRecord::ToField(e.volume);
            r.strength = PointLayerRecord::ToField(e.strength);
            return r;
        });
}

} // namespace AmbientSoundLayerRecord
