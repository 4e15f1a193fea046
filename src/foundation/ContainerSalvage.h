// The search of a damaged container of the player's for its intact records.
// A record is intact when its tags are right, its data lie inside the file
// and they have the CRC its header holds (in either byte order: this program
// writes the CRC word as held in memory, the shipped form in the file's).
// The scan costs about one read of the file however many records the
// damaged bytes claim (CRC32Ranges gives each claimed range's CRC).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ResourceContainerLayout.h"

class MPath;
class ResourceTable;

namespace container_salvage {

// How the read of a player's file whole went.
enum class WholeFile
{
    read,    // every byte is in `bytes`
    absent,  // nothing is there
    refused  // something is there that is not read (`reason` says why)
};

// The whole of `fileName` in `folder` into `bytes`. Refused, never waited on:
// anything but a regular file, one that cannot be opened or read, and one
// larger than a player's file is ever searched whole.
WholeFile ReadWholeFile(MPath* folder, const char* fileName, std::vector<uint8_t>* bytes, std::string* reason);

// Every entry of `table` leads to an intact record of `bytes` (the whole
// file, read in byte order `order`) that agrees with it; logs the first that
// does not.
bool RecordsIntact(const std::vector<uint8_t>& bytes, const ResourceTable& table, int order);

// The intact records found in `bytes` (the whole file), as table entries in
// the host's order sorted by type, then ID (the first of a type and ID in
// the file first). `order` gets the file's byte order: the header's verdict
// when the header is whole, else that of the first record found intact, else
// the host's.
std::vector<ResourceLayout::TOCEntry> FindIntactRecords(const std::vector<uint8_t>& bytes, int* order);

} // namespace container_salvage
