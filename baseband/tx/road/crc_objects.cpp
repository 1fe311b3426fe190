#include "baseband/tx/road/crc_objects.h"

#include <array>
#include <cmath>
#include <vector>

#include "baseband/fec/bcc/crc8_sig.h"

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

std::uint8_t reversedOctet(std::uint8_t v)
{
    v = static_cast<std::uint8_t>(((v & 0xF0u) >> 4) | ((v & 0x0Fu) << 4));
    v = static_cast<std::uint8_t>(((v & 0xCCu) >> 2) | ((v & 0x33u) << 2));
    return static_cast<std::uint8_t>(((v & 0xAAu) >> 1) | ((v & 0x55u) << 1));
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

std::uint32_t frameCheckSequence(std::span<const std::uint8_t> octets)
{
    // As above, an octet's eight bits least significant first: the octet is
    // placed on top of the register and its eight shifts taken from a table.
    std::uint32_t reg = 0xFFFFFFFFu;
    for (const std::uint8_t o : octets) {
        reg = (reg << 8) ^ kFcsOctetSteps[(reg >> 24) ^ reversedOctet(o)];
    }
    return ~reg;
}

std::uint32_t frameCheckSequence(std::span<const signed char> bits)
{
    // Eight bits make the octet placed on top of the register, the first bit
    // on its top; the bits that fill no octet are shifted in one by one.
    std::uint32_t reg = 0xFFFFFFFFu;
    const std::size_t whole = bits.size() - bits.size() % 8;
    for (std::size_t i = 0; i < whole; i += 8) {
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
