#include "CRC32Ranges.h"

#include <bit>
#include <cstring>

#include "MResource.h"

namespace {

// The register is the reflected form: bit 31 - k holds the coefficient of x^k.
constexpr uint32_t kOne = 0x80000000u;

struct Tables
{
    // Slicing by eight: byteTables[k][b] is byte b carried over k more zero bytes.
    uint32_t byteTables[8][256];
    // powers[p][v] = x^(8 v 1024^p), for a length's three 10-bit pieces.
    uint32_t powers[3][1024];
};

// a * b modulo the polynomial, both reflected.
uint32_t Multiply(uint32_t a, uint32_t b, const uint32_t* table)
{
    // The carry-less product: bit k of `product` is the coefficient of x^(62 - k).
    uint64_t product = 0;
    for (int i = 0; i < 32; ++i)
        product ^= (uint64_t(b) << i) & (0 - uint64_t((a >> i) & 1));
    product <<= 1;
    // The high-degree half times x^32, folded back by four zero-byte steps.
    auto high = static_cast<uint32_t>(product);
    for (int i = 0; i < 4; ++i)
        high = (high >> 8) ^ table[high & 0xFF];
    return static_cast<uint32_t>(product >> 32) ^ high;
}

Tables MakeTables()
{
    Tables t{};
    for (int b = 0; b < 256; ++b)
        t.byteTables[0][b] = MResource::CRC32TableEntry(static_cast<uint8_t>(b));
    for (int k = 1; k < 8; ++k)
        for (int b = 0; b < 256; ++b)
        {
            const uint32_t previous = t.byteTables[k - 1][b];
            t.byteTables[k][b] = (previous >> 8) ^ t.byteTables[0][previous & 0xFF];
        }
    // x^8: one zero byte's step from x^0.
    uint32_t step = (kOne >> 8) ^ t.byteTables[0][kOne & 0xFF];
    for (int p = 0; p < 3; ++p)
    {
        t.powers[p][0] = kOne;
        for (int v = 1; v < 1024; ++v)
            t.powers[p][v] = Multiply(t.powers[p][v - 1], step, t.byteTables[0]);
        step = Multiply(t.powers[p][1023], step, t.byteTables[0]);
    }
    return t;
}

const Tables& TheTables()
{
    static const Tables tables = MakeTables();
    return tables;
}

uint32_t Advance(uint32_t state, const uint8_t* from, size_t count, const Tables& t)
{
    const uint32_t* table = t.byteTables[0];
    for (; count >= 8; count -= 8, from += 8)
    {
        uint32_t low;
        uint32_t high;
        std::memcpy(&low, from, 4);
        std::memcpy(&high, from + 4, 4);
        if constexpr (std::endian::native == std::endian::big)
        {
            low = __builtin_bswap32(low);
            high = __builtin_bswap32(high);
        }
        low ^= state;
        state = t.byteTables[7][low & 0xFF] ^ t.byteTables[6][(low >> 8) & 0xFF] ^
                t.byteTables[5][(low >> 16) & 0xFF] ^ t.byteTables[4][low >> 24] ^ t.byteTables[3][high & 0xFF] ^
                t.byteTables[2][(high >> 8) & 0xFF] ^ t.byteTables[1][(high >> 16) & 0xFF] ^
                t.byteTables[0][high >> 24];
    }
    for (; count > 0; --count, ++from)
        state = (state >> 8) ^ table[(state ^ *from) & 0xFF];
    return state;
}

} // namespace

CRC32Ranges::CRC32Ranges(const uint8_t* block, size_t length) : bytes(block), size(length)
{
    const Tables& t = TheTables();
    kept.resize(size / kStride + 1);
    uint32_t state = 0xFFFFFFFFu;
    kept[0] = state;
    for (size_t i = 1; i < kept.size(); ++i)
    {
        state = Advance(state, bytes + (i - 1) * kStride, kStride, t);
        kept[i] = state;
    }
}

uint32_t CRC32Ranges::StateAt(size_t position) const
{
    const size_t slot = position / kStride;
    return Advance(kept[slot], bytes + slot * kStride, position - slot * kStride, TheTables());
}

uint32_t CRC32Ranges::CarriedOver(uint32_t state, uint64_t count)
{
    const Tables& t = TheTables();
    for (int p = 0; p < 3 && count != 0; ++p, count >>= 10)
        if ((count & 1023) != 0)
            state = Multiply(state, t.powers[p][count & 1023], t.byteTables[0]);
    // Beyond 2^30 bytes: whole steps of the largest piece (never for a file of this program).
    for (; count != 0; --count)
        state = Multiply(Multiply(state, t.powers[2][1023], t.byteTables[0]), t.powers[2][1], t.byteTables[0]);
    return state;
}

uint32_t CRC32Ranges::Of(size_t start, size_t end) const
{
    // register(end) = carried(register(start)) ^ register of the range from 0;
    // the range's own register starts from 0xFFFFFFFF instead.
    const uint32_t state = StateAt(end) ^ CarriedOver(StateAt(start) ^ 0xFFFFFFFFu, end - start);
    return ~state;
}
