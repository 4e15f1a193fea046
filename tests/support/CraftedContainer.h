// Damaged containers made to cost their reader the most: after the records
// of a built file, record headers each claiming a record that runs to the end
// of the file with a CRC that does not match, one every 64 bytes or, packed
// as close as headers can lie, one every 16. A reader that checks every claim
// by reading what it claims reads the file once per claim. And the intact
// file of the same size, for comparison.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ContainerBuilder.h"

namespace crafted_container {

// `builder`'s file with its header's first bytes overwritten (so its table is
// not used) and claims appended up to `size` bytes in all.
std::vector<uint8_t> FullOfLongClaims(const ContainerBuilder& builder, size_t size);

// The same with the claims overlapping: 16-byte cells of a record tag, a CRC,
// a length and a data tag, repeated. The header at each cell ends three cells
// on, with that cell's length and data tag, so every cell starts a claim.
std::vector<uint8_t> FullOfDenseClaims(const ContainerBuilder& builder, size_t size);

// An intact file of records of `type` (IDs from `firstID`), about `size`
// bytes, in `order`.
std::vector<uint8_t> IntactOfSize(int order, uint32_t type, uint32_t firstID, size_t size);

} // namespace crafted_container
