// The 'MUTR' music track reader: arbitrary bytes as a music track record in
// either byte order, read through the manager's reading pattern (size,
// header, conversion, references, validation), then turned into chunk tables
// and picked from for every chunk kind.
//
// Input: byte 0 bit 0 picks the byte order; with bit 1 set the rest is
// written over a well-formed record at the offset byte 1 x 8, so that short
// inputs reach every field; otherwise the rest is the whole record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ContainerBuilder.h"
#include "FuzzSetUp.h"
#include "MFile.h"
#include "MusicTrackManager.h"
#include "OpenedContainer.h"
#include "SoundEffectManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int order = (data[0] & 1) != 0 ? ResourceLayout::kBigEndian : ResourceLayout::kLittleEndian;
    std::vector<uint8_t> record;
    if ((data[0] & 2) != 0)
    {
        MusicTrackPropertiesResource base;
        MusicTrackManager::FillDefaultRecord(&base);
        base.normalSoundIDs[0] = 20000;
        record = MusicTrackManager::MakeRecordData(base, order);
        const size_t at = static_cast<size_t>(data[1]) * 8;
        for (size_t i = 2; i < size && at + i - 2 < record.size(); ++i)
            record[at + i - 2] = data[i];
    }
    else
        record.assign(data + 2, data + size);

    ContainerBuilder builder(order);
    builder.Add(MusicTrackPropertiesResource::kType, 1000, record);
    OpenedContainer container;
    if (!container.Open(builder, "Fuzz.orvx"))
        return 0;
    MusicTrackManager tracks;
    FUZZ_REQUIRE(tracks.Initialize());
    if (tracks.ReadMusicTrackResources(container.File(), nullptr))
    {
        MusicTrack track;
        FUZZ_REQUIRE(track.Initialize());
        for (uint32_t i = 0; i < tracks.ResourceCount(); ++i)
            if (track.StartMusicTrack(tracks.GetMusicTrack(i)))
                for (uint32_t kind = 0; kind <= 5; ++kind)
                    track.PickNextChunk(kind, nullptr, nullptr, nullptr, nullptr);
    }
    MFile::currentEndianness = MFile::hostEndianness;
    return 0;
}
