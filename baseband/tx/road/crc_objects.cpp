#include "baseband/tx/road/crc_objects.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "baseband/fec/bcc/crc8_sig.h"
#include "baseband/tx/road/fcs_register_kernels.h"

namespace ZD::commcodegen {

namespace {

constexpr std::uint32_t kFcsPolynomial = 0x04C11DB7u;

// The least significant bit of an element taken as an integer; a value that
// is not a number counts as 0.
int bitOf(double v)
{
    if (!(std::fabs(v) < 9.2e18)) return 0;
    return static_cast<int>(static_cast<long long>(v) & 1);
}

// One bit into the CRC-32 register (direct form: the polynomial is applied
// when the bit differs from the register's top bit).
std::uint32_t feed(std::uint32_t reg, int bit)
{
    const std::uint32_t differs = (reg >> 31) ^ static_cast<std::uint32_t>(bit);
    return (reg << 1) ^ (kFcsPolynomial & (0u - differs));
}

// The register after eight bits shifted through it with `top` on its top octet.
constexpr std::array<std::uint32_t, 256> kFcsOctetSteps = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t top = 0; top < 256; ++top) {
        std::uint32_t reg = top << 24;
        for (int j = 0; j < 8; ++j) reg = (reg << 1) ^ (kFcsPolynomial & (0u - (reg >> 31)));
        t[top] = reg;
    }
    return t;
}();

// The same register in reflected form (bit k of the direct register in bit
// 31 - k), eight or sixteen octets at a time: table k holds the register
// change of an octet followed by k zero octets.
constexpr std::uint32_t kFcsReflectedPolynomial = 0xEDB88320u;

constexpr std::array<std::array<std::uint32_t, 256>, 16> kFcsSlices = [] {
    std::array<std::array<std::uint32_t, 256>, 16> t{};
    for (std::uint32_t v = 0; v < 256; ++v) {
        std::uint32_t reg = v;
        for (int j = 0; j < 8; ++j) reg = (reg >> 1) ^ (kFcsReflectedPolynomial & (0u - (reg & 1u)));
        t[0][v] = reg;
    }
    for (std::size_t k = 1; k < 16; ++k) {
        for (std::size_t v = 0; v < 256; ++v) t[k][v] = (t[k - 1][v] >> 8) ^ t[0][t[k - 1][v] & 0xFFu];
    }
    return t;
}();

std::uint32_t reversedWord(std::uint32_t v)
{
    v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
    v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
    v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
    v = ((v >> 8) & 0x00FF00FFu) | ((v & 0x00FF00FFu) << 8);
    return (v >> 16) | (v << 16);
}

void writeBitsMsbFirst(std::uint32_t value, int width, double* out)
{
    for (int i = 0; i < width; ++i) out[i] = static_cast<double>((value >> (width - 1 - i)) & 1u);
}

void copyBits(const coder::array<double, 1>& in, int count, double* out)
{
    for (int i = 0; i < count; ++i) out[i] = static_cast<double>(bitOf(in[i]));
}

bool trailerMatches(const coder::array<double, 1>& in, int covered, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i) {
        const int expected = static_cast<int>((value >> (width - 1 - i)) & 1u);
        if (bitOf(in[covered + i]) != expected) return false;
    }
    return true;
}

std::span<const double> spanOf(const coder::array<double, 1>& a, int count)
{
    return {a.data(), static_cast<std::size_t>(count)};
}

}  // namespace

std::uint32_t frameCheckSequence(std::span<const double> bits)
{
    std::uint32_t reg = 0xFFFFFFFFu;
    for (const double b : bits) reg = feed(reg, bitOf(b));
    return ~reg;
}

namespace {

// Eight octets through the reflected register.
std::uint32_t eightOctets(std::uint32_t reg, const std::uint8_t* o)
{
    const auto& t = kFcsSlices;
    const std::uint32_t low =
        reg ^ (std::uint32_t{o[0]} | std::uint32_t{o[1]} << 8 | std::uint32_t{o[2]} << 16 | std::uint32_t{o[3]} << 24);
    return t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^ t[4][low >> 24] ^ t[3][o[4]] ^
           t[2][o[5]] ^ t[1][o[6]] ^ t[0][o[7]];
}

// Sixteen octets: half the register's chain of lookups per octet.
std::uint32_t sixteenOctets(std::uint32_t reg, const std::uint8_t* o)
{
    const auto& t = kFcsSlices;
    const std::uint32_t low =
        reg ^ (std::uint32_t{o[0]} | std::uint32_t{o[1]} << 8 | std::uint32_t{o[2]} << 16 | std::uint32_t{o[3]} << 24);
    return (t[15][low & 0xFFu] ^ t[14][(low >> 8) & 0xFFu] ^ t[13][(low >> 16) & 0xFFu] ^ t[12][low >> 24]) ^
           (t[11][o[4]] ^ t[10][o[5]] ^ t[9][o[6]] ^ t[8][o[7]]) ^ (t[7][o[8]] ^ t[6][o[9]] ^ t[5][o[10]] ^ t[4][o[11]]) ^
           (t[3][o[12]] ^ t[2][o[13]] ^ t[1][o[14]] ^ t[0][o[15]]);
}

}  // namespace

std::uint32_t fcsRegisterGeneric(std::uint32_t reg, const std::uint8_t* o, std::size_t left)
{
    for (; left >= 16; left -= 16, o += 16) reg = sixteenOctets(reg, o);
    for (; left >= 8; left -= 8, o += 8) reg = eightOctets(reg, o);
    for (; left > 0; --left, ++o) reg = (reg >> 8) ^ kFcsSlices[0][(reg ^ *o) & 0xFFu];
    return reg;
}

const numeric::KernelRegistry<FcsRegisterKernel, 2>& fcsRegisterKernels()
{
    static constexpr numeric::KernelRegistry<FcsRegisterKernel, 2> registry({{
        {"generic", numeric::InstructionSet::generic, &fcsRegisterGeneric},
        {"avx2", numeric::InstructionSet::avx2, &fcsRegisterAvx2},
    }});
    return registry;
}

std::uint32_t frameCheckSequence(std::span<const std::uint8_t> octets)
{
    // As above, an octet's eight bits least significant first: in the
    // reflected register an octet enters as it stands.
    static FcsRegisterKernel* const kernel = fcsRegisterKernels().best().function;
    return reversedWord(~kernel(0xFFFFFFFFu, octets.data(), octets.size()));
}

std::uint32_t frameCheckSequence(std::span<const signed char> bits)
{
    // Each run of 64 bits becomes eight octets, bit j of octet k the lowest bit
    // of element 8 k + j, for the reflected register's eight-octet step. The
    // rest goes through the direct register: eight bits make the octet placed
    // on its top, the first bit on top; the bits that fill no octet are shifted
    // in one by one.
    static_assert(std::endian::native == std::endian::little, "eight elements are read as one little-endian word");
    std::uint32_t reflected = 0xFFFFFFFFu;
    const std::size_t runs = bits.size() / 64 * 64;
    for (std::size_t i = 0; i < runs; i += 64) {
        std::uint8_t octets[8];
        for (std::size_t k = 0; k < 8; ++k) {
            std::uint64_t word;
            std::memcpy(&word, bits.data() + i + 8 * k, 8);
            octets[k] = static_cast<std::uint8_t>(((word & 0x0101010101010101ULL) * 0x0102040810204080ULL) >> 56);
        }
        reflected = eightOctets(reflected, octets);
    }
    std::uint32_t reg = reversedWord(reflected);
    const std::size_t whole = bits.size() - bits.size() % 8;
    for (std::size_t i = runs; i < whole; i += 8) {
        std::uint32_t top = 0;
        for (std::size_t j = 0; j < 8; ++j) top = (top << 1) | static_cast<std::uint32_t>(bits[i + j] & 1);
        reg = (reg << 8) ^ kFcsOctetSteps[(reg >> 24) ^ top];
    }
    for (std::size_t i = whole; i < bits.size(); ++i) reg = feed(reg, bits[i] & 1);
    return ~reg;
}

std::uint8_t delimiterCrc(std::span<const double> bits)
{
    // The signalling fields' CRC-8 is the same code; it takes int8 bits.
    std::array<signed char, 64> small{};
    std::vector<signed char> large;
    signed char* b = small.data();
    if (bits.size() > small.size()) {
        large.resize(bits.size());
        b = large.data();
    }
    for (std::size_t i = 0; i < bits.size(); ++i) b[i] = static_cast<signed char>(bitOf(bits[i]));
    coder::array<signed char, 1> view;
    view.set(b, static_cast<int>(bits.size()));
    signed char crc[8];
    wlan::internal::wlanCRCGenerate(view, crc);
    std::uint8_t value = 0;
    for (int i = 0; i < 8; ++i) value = static_cast<std::uint8_t>((value << 1) | crc[i]);
    return value;
}

CRCGenerator* CRCGenerator::init()
{
    isInitialized = 0;
    return this;
}

void CRCGenerator::step(const coder::array<double, 1>& in, coder::array<double, 1>& out)
{
    isInitialized = 1;
    out.set_size(24);
    copyBits(in, 16, out.data());
    writeBitsMsbFirst(delimiterCrc(spanOf(in, 16)), 8, out.data() + 16);
}

void CRCGenerator::step(const coder::array<double, 1>& in, coder::array<double, 2>& out)
{
    isInitialized = 1;
    const int n = in.size(0);
    if (n == 0) {
        out.set_size(0, 1);
        return;
    }
    out.set_size(n + 32, 1);
    copyBits(in, n, out.data());
    writeBitsMsbFirst(frameCheckSequence(spanOf(in, n)), 32, out.data() + n);
}

void CRCGenerator::SystemCore_step(const coder::array<double, 1>& in, coder::array<double, 2>& out)
{
    isInitialized = 1;
    const int n = in.size(0);
    if (n == 0) {
        out.set_size(0, 1);
        return;
    }
    out.set_size(n + 8, 1);
    copyBits(in, n, out.data());
    writeBitsMsbFirst(delimiterCrc(spanOf(in, n)), 8, out.data() + n);
}

CRCDetector* CRCDetector::init()
{
    isInitialized = 0;
    return this;
}

double CRCDetector::step(const coder::array<double, 1>& in, coder::array<double, 1>& out)
{
    isInitialized = 1;
    out.set_size(16);
    copyBits(in, 16, out.data());
    return trailerMatches(in, 16, delimiterCrc(spanOf(in, 16)), 8) ? 0.0 : 1.0;
}

double CRCDetector::step(const coder::array<double, 1>& in, coder::array<double, 2>& out)
{
    isInitialized = 1;
    const int n = in.size(0);
    if (n < 32) {
        out.set_size(0, 1);
        return 1.0;
    }
    const int covered = n - 32;
    out.set_size(covered, 1);
    copyBits(in, covered, out.data());
    return trailerMatches(in, covered, frameCheckSequence(spanOf(in, covered)), 32) ? 0.0 : 1.0;
}

}  // namespace ZD::commcodegen
