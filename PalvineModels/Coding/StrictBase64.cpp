#include "PalvineModels/Coding/StrictBase64.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PALVINE_BASE64_SSSE3 1
#endif

namespace palvine {

namespace {

constexpr std::array<qint8, 256> base64Values = [] {
    std::array<qint8, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 26; ++i) {
        values['A' + i] = qint8(i);
        values['a' + i] = qint8(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        values['0' + i] = qint8(52 + i);
    values['+'] = 62;
    values['/'] = 63;
    return values;
}();

// Whole groups of four, no padding; false at the first character outside the alphabet.
bool decodeGroups(const unsigned char* in, size_t groups, char* out)
{
    for (size_t g = 0; g < groups; ++g, in += 4) {
        const int a = base64Values[in[0]], b = base64Values[in[1]], c = base64Values[in[2]], d = base64Values[in[3]];
        if ((a | b | c | d) < 0)
            return false;
        const quint32 group = (quint32(a) << 18) | (quint32(b) << 12) | (quint32(c) << 6) | quint32(d);
        *out++ = char(group >> 16);
        *out++ = char(group >> 8);
        *out++ = char(group);
    }
    return true;
}

#ifdef PALVINE_BASE64_SSSE3
// Each character is checked and moved onto its 6-bit value through three table lookups on its nibbles:
// `lowTable[lo] & highTable[hi]` is zero only for the alphabet, and `shiftTable` (indexed by the high
// nibble, one less for '/') gives what to add.
alignas(16) constexpr qint8 lowTable[16] = {0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                            0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A};
alignas(16) constexpr qint8 highTable[16] = {0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08,
                                             0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10};
alignas(16) constexpr qint8 shiftTable[16] = {0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0};

// Sixteen characters to twelve bytes per step. Answers the characters consumed (a multiple of 16),
// stopping before any block holding a character outside the alphabet.
__attribute__((target("ssse3"))) size_t decodeBlocks(const unsigned char* in, size_t length, char* out)
{
    const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(lowTable));
    const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(highTable));
    const __m128i shifts = _mm_load_si128(reinterpret_cast<const __m128i*>(shiftTable));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    size_t done = 0;
    // A block writes sixteen bytes of which twelve count: keep room for the four past them.
    while (length - done >= 24) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
        const __m128i hi = _mm_and_si128(_mm_srli_epi32(c, 4), nibble);
        const __m128i invalid =
            _mm_and_si128(_mm_shuffle_epi8(low, _mm_and_si128(c, nibble)), _mm_shuffle_epi8(high, hi));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(invalid, _mm_setzero_si128())) != 0xFFFF)
            break;
        const __m128i shift = _mm_shuffle_epi8(shifts, _mm_add_epi8(hi, _mm_cmpeq_epi8(c, _mm_set1_epi8('/'))));
        const __m128i values = _mm_add_epi8(c, shift);
        // aaaaaa bbbbbb -> 12 bits per pair, then 24 bits per quad, then the three bytes of each quad in order.
        const __m128i pairs = _mm_maddubs_epi16(values, _mm_set1_epi32(0x01400140));
        const __m128i quads = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
        const __m128i bytes =
            _mm_shuffle_epi8(quads, _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done / 4 * 3), bytes);
        done += 16;
    }
    return done;
}

// The same, thirty-two characters to twenty-four bytes per step; the packed lanes are joined by a permute.
__attribute__((target("avx2"))) size_t decodeBlocks32(const unsigned char* in, size_t length, char* out)
{
    const __m256i low = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(lowTable)));
    const __m256i high = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(highTable)));
    const __m256i shifts = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(shiftTable)));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    size_t done = 0;
    // A block writes thirty-two bytes of which twenty-four count: keep room for the eight past them.
    while (length - done >= 48) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done));
        const __m256i hi = _mm256_and_si256(_mm256_srli_epi32(c, 4), nibble);
        const __m256i invalid =
            _mm256_and_si256(_mm256_shuffle_epi8(low, _mm256_and_si256(c, nibble)), _mm256_shuffle_epi8(high, hi));
        if (!_mm256_testz_si256(invalid, invalid))
            break;
        const __m256i shift =
            _mm256_shuffle_epi8(shifts, _mm256_add_epi8(hi, _mm256_cmpeq_epi8(c, _mm256_set1_epi8('/'))));
        const __m256i values = _mm256_add_epi8(c, shift);
        const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
        const __m256i quads = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
        const __m256i lanes =
            _mm256_shuffle_epi8(quads, _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0,
                                                        6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
        const __m256i bytes = _mm256_permutevar8x32_epi32(lanes, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + done / 4 * 3), bytes);
        done += 32;
    }
    return done;
}

bool hasAVX2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

bool hasSSSE3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

} // namespace

std::optional<QByteArray> decodeStrictBase64(QByteArrayView text)
{
    QByteArray bytes;
    if (!decodeStrictBase64(text, bytes))
        return std::nullopt;
    return bytes;
}

bool decodeStrictBase64(QByteArrayView text, QByteArray& bytes)
{
    const size_t length = size_t(text.size());
    if (length % 4 != 0)
        return false;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    size_t padding = 0;
    if (length > 0 && in[length - 1] == '=')
        padding = length > 1 && in[length - 2] == '=' ? 2 : 1;

    // Written in place only when unshared: an event still holding the last samples keeps them.
    const auto size = qsizetype(length / 4 * 3 - padding);
    if (bytes.isDetached() && bytes.capacity() >= size)
        bytes.resize(size);
    else
        bytes = QByteArray(size, Qt::Uninitialized);
    char* out = bytes.data();
    const size_t whole = padding ? length - 4 : length;
    size_t done = 0;
#ifdef PALVINE_BASE64_SSSE3
    if (hasAVX2())
        done = decodeBlocks32(in, whole, out);
    if (hasSSSE3())
        done += decodeBlocks(in + done, whole - done, out + done / 4 * 3);
#endif
    if (!decodeGroups(in + done, (whole - done) / 4, out + done / 4 * 3))
        return false;
    if (padding) {
        const unsigned char* last = in + whole;
        const int a = base64Values[last[0]], b = base64Values[last[1]];
        const int c = padding == 1 ? base64Values[last[2]] : 0;
        if ((a | b | c) < 0)
            return false;
        const quint32 group = (quint32(a) << 18) | (quint32(b) << 12) | (quint32(c) << 6);
        char* tail = out + whole / 4 * 3;
        tail[0] = char(group >> 16);
        if (padding == 1)
            tail[1] = char(group >> 8);
    }
    return true;
}

} // namespace palvine
