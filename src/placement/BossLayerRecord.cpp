/*
 * Stamps a new header on a copy, leaving the caller's record untouched, and swaps non-host orders.
 */
#include "BossLayerRecord.h"

namespace BossLayerRecord {

void Write(const Record& record, int byteOrder, uint8_t* bytes)
{
    Record out = record;
    out.header = VersionedRecordHeader::Make(kType);
    RecordLayout::Write(out, kFields, byteOrder != ResourceLayout::HostByteOrder(), bytes);
}

} // namespace BossLayerRecord
