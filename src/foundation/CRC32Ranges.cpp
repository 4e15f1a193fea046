#include "CRC32Ranges.h"

#include <bit>
#include <cstring>


#include "MResource.h"

#if defined(__x86_64__) || defined(__i386__)
#include <wmmintrin.h>
#define ORVEX_CRC_CARRYLESS_INSTRUCTION 1
#endif

namespace {

// The register is the reflected form: bit 31 - k holds the coefficient of x^k.
constexpr uint32_t kOne = 0x80000000u;

// A length is carried over in pieces of this many bits: one multiplication
// each, two for any file below 16 MiB.
constexpr uint32_t kPieceBits = 12;
constexpr uint32_t kPiece = 1u << kPieceBits;

struct Tables
{
    // Slicing: byteTables[k][b] is byte b carried over k more zero bytes; up
    // to a whole stride, so that any part of one is read in one step.
    uint32_t byteTables[CRC32Ranges::kStride][256];
    // powers[p][v] = x^(8 v 4096^p), for a length's three 12-bit pieces.
    uint32_t powers[3][kPiece];
};

// The high-degree half of a product (bit k the coefficient of x^(63 - k)),
// times x^32 folded back: that half carried over four zero bytes.
inline uint32_t FoldHigh(uint32_t high, const Tables& t)
{
    return t.byteTables[3][high & 0xFF] ^ t.byteTables[2][(high >> 8) & 0xFF] ^
           t.byteTables[1][(high >> 16) & 0xFF] ^ t.byteTables[0][high >> 24];
}

// a * b modulo the polynomial, both reflected, one bit of `a` at a time.
uint32_t MultiplyByBits(uint32_t a, uint32_t b, const Tables& t)
{
    // The carry-less product: bit k of `product` is the coefficient of x^(62 - k).
    uint64_t product = 0;
    for (int i = 0; i < 32; ++i)
        product ^= (uint64_t(b) << i) & (0 - uint64_t((a >> i) & 1));
    product <<= 1;
    return static_cast<uint32_t>(product >> 32) ^ FoldHigh(static_cast<uint32_t>(product), t);
}

#ifdef ORVEX_CRC_CARRYLESS_INSTRUCTION
// The same product by the processor's carry-less multiplication.
__attribute__((target("pclmul"))) uint32_t MultiplyByInstruction(uint32_t a, uint32_t b, const Tables& t)
{
    const __m128i product128 =
        _mm_clmulepi64_si128(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b)), 0);
    const uint64_t product = uint64_t(_mm_cvtsi128_si64(product128)) << 1;
    return static_cast<uint32_t>(product >> 32) ^ FoldHigh(static_cast<uint32_t>(product), t);
}
#endif

Tables MakeTables()
{
    Tables t{};
    for (int b = 0; b < 256; ++b)
        t.byteTables[0][b] = MResource::CRC32TableEntry(static_cast<uint8_t>(b));
    for (size_t k = 1; k < CRC32Ranges::kStride; ++k)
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
        for (uint32_t v = 1; v < kPiece; ++v)
            t.powers[p][v] = MultiplyByBits(t.powers[p][v - 1], step, t);
        step = MultiplyByBits(t.powers[p][kPiece - 1], step, t);
    }
    return t;
}

const Tables& TheTables()
{
    static const Tables tables = MakeTables();
    return tables;
}

// `state` carried over a whole stride at `from`, eight bytes a step.
inline uint32_t AdvanceStride(uint32_t state, const uint8_t* from, const Tables& t)
{
    for (size_t at = 0; at < CRC32Ranges::kStride; at += 8, from += 8)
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
    return state;
}

// `state` carried over the kCount bytes at `from`, less than a stride, in one
// step: each byte (the first four mixed with the register's) carried over the
// bytes after it, independently of the others.
template <size_t kCount>
inline uint32_t AdvanceBy(uint32_t state, const uint8_t* from, const Tables& t)
{
    static_assert(kCount < CRC32Ranges::kStride);
    uint32_t result = 0;
    if constexpr (kCount < 4)
        result = static_cast<uint32_t>(uint64_t(state) >> (8 * kCount));
    for (size_t i = 0; i < kCount; ++i)
    {
        const uint32_t mixed = i < 4 ? (state >> (8 * i)) & 0xFF : 0;
        result ^= t.byteTables[kCount - 1 - i][(from[i] ^ mixed) & 0xFF];
    }
    return result;
}

// The same for a count below a stride known only when run.
inline uint32_t AdvanceWithinStride(uint32_t state, const uint8_t* from, size_t count, const Tables& t)
{
    static_assert(CRC32Ranges::kStride == 16);
    switch (count)
    {
    case 0: return state;
    case 1: return AdvanceBy<1>(state, from, t);
    case 2: return AdvanceBy<2>(state, from, t);
    case 3: return AdvanceBy<3>(state, from, t);
    case 4: return AdvanceBy<4>(state, from, t);
    case 5: return AdvanceBy<5>(state, from, t);
    case 6: return AdvanceBy<6>(state, from, t);
    case 7: return AdvanceBy<7>(state, from, t);
    case 8: return AdvanceBy<8>(state, from, t);
    case 9: return AdvanceBy<9>(state, from, t);
    case 10: return AdvanceBy<10>(state, from, t);
    case 11: return AdvanceBy<11>(state, from, t);
    case 12: return AdvanceBy<12>(state, from, t);
    case 13: return AdvanceBy<13>(state, from, t);
    case 14: return AdvanceBy<14>(state, from, t);
    default: return AdvanceBy<15>(state, from, t);
    }
}

uint32_t CarryOverByBits(uint32_t state, uint64_t count, const Tables& t)
{
    for (int p = 0; p < 3 && count != 0; ++p, count >>= kPieceBits)
        if ((count & (kPiece - 1)) != 0)
            state = MultiplyByBits(state, t.powers[p][count & (kPiece - 1)], t);
    // Beyond 2^36 bytes: whole steps of the largest piece (never for a file of this program).
    for (; count != 0; --count)
        state = MultiplyByBits(MultiplyByBits(state, t.powers[2][kPiece - 1], t), t.powers[2][1], t);
    return state;
}

#ifdef ORVEX_CRC_CARRYLESS_INSTRUCTION
// The same as CarryOverByBits, multiplying by the instruction.
__attribute__((target("pclmul"))) uint32_t CarryOverByInstruction(uint32_t state, uint64_t count, const Tables& t)
{
    for (int p = 0; p < 3 && count != 0; ++p, count >>= kPieceBits)
        if ((count & (kPiece - 1)) != 0)
            state = MultiplyByInstruction(state, t.powers[p][count & (kPiece - 1)], t);
    for (; count != 0; --count)
        state = MultiplyByInstruction(MultiplyByInstruction(state, t.powers[2][kPiece - 1], t), t.powers[2][1], t);
    return state;
}

bool HaveCarrylessInstruction()
{
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") != 0;
    }();
    return have;
}
#endif

uint32_t CarryOver(uint32_t state, uint64_t count, const Tables& t)
{
#ifdef ORVEX_CRC_CARRYLESS_INSTRUCTION
    if (HaveCarrylessInstruction())
        return CarryOverByInstruction(state, count, t);
#endif
    return CarryOverByBits(state, count, t);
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
        state = AdvanceStride(state, bytes + (i - 1) * kStride, t);
        kept[i] = state;
    }
}

uint32_t CRC32Ranges::StateAt(size_t position, const void* tables) const
{
    const size_t slot = position / kStride;
    return AdvanceWithinStride(kept[slot], bytes + slot * kStride, position - slot * kStride,
                               *static_cast<const Tables*>(tables));
}

uint32_t CRC32Ranges::CarriedOver(uint32_t state, uint64_t count)
{
    return CarryOver(state, count, TheTables());
}

uint32_t CRC32Ranges::CarriedOverBitByBit(uint32_t state, uint64_t count)
{
    return CarryOverByBits(state, count, TheTables());
}

uint32_t CRC32Ranges::Of(size_t start, size_t end) const
{
    // register(end) = carried(register(start)) ^ register of the range from 0;
    // the range's own register starts from 0xFFFFFFFF instead.
    const Tables& t = TheTables();
    const uint32_t carried = CarryOver(StateAt(start, &t) ^ 0xFFFFFFFFu, end - start, t);
    return ~(StateAt(end, &t) ^ carried);
}
