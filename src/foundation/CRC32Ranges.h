// The CRC-32 of the records (MResource::CalculateCRC32) of any range of one
// block of bytes, each in a bounded number of steps after one pass over the
// block.
//
// The pass keeps the running CRC register at every kStride-th byte. The
// register over a range follows from the registers at its two ends: the one
// at the start, carried over the range's length (a multiplication by a power
// of x modulo the polynomial, taken from small tables), cancels out of the
// one at the end. A reader that must check many ranges of one file (the
// salvage of a damaged container, which checks a claimed record at every
// offset) so does a bounded amount of work per range instead of reading it:
// the two registers (each the kept one read on over less than a stride, in
// one step of independent table look-ups) and a multiplication per 12-bit
// piece of the length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CRC32Ranges
{
public:
    // The block must outlive this object and stay unchanged.
    CRC32Ranges(const uint8_t* bytes, size_t size);

    // What MResource::CalculateCRC32(bytes + start, end - start) gives;
    // start <= end <= size.
    uint32_t Of(size_t start, size_t end) const;

    // `state` (a CRC register) carried over `count` zero bytes: state * x^(8 count)
    // modulo the polynomial. The multiplications are the processor's carry-less
    // ones where it has them.
    static uint32_t CarriedOver(uint32_t state, uint64_t count);
    // The same, multiplying a bit at a time, as a processor without them does.
    static uint32_t CarriedOverBitByBit(uint32_t state, uint64_t count);

    static constexpr size_t kStride = 16;

private:
    // The running register (initial value 0xFFFFFFFF, not complemented) after
    // the first `position` bytes, by the look-up tables `tables`.
    uint32_t StateAt(size_t position, const void* tables) const;

    const uint8_t* bytes;
    size_t size;
    std::vector<uint32_t> kept;
};
