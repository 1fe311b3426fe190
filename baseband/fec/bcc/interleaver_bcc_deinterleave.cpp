/*
 * Puts received soft values back into encoder order, one block at a time. The signalling forms
 * scatter blocks of 48 through a fixed map, while the data forms derive a geometry from the block
 * length, and from the bandwidth where one is given, and leave the moving to permuteBlocks. Factor
 * counts are checked before the output is touched. Forms without a workspace argument either make
 * one for the call or use the permuteBlocks form that takes none.
 */
#include "baseband/fec/bcc/interleaver_bcc_deinterleave.h"

#include "baseband/fec/bcc/interleaver_geometry.h"
#include "baseband/fec/bcc/interleaver_permutation.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ZD {

namespace {

// Factors, when given, are N for each of `groups` streams and segments.
void checkFactors(std::span<const float> factors, double n, long long groups)
{
    // The product is formed in double, so a fractional N cannot be truncated into a match. For N =
    // 52 and 4 columns only 208 factors, or none, are accepted.
    if (!factors.empty() && static_cast<double>(factors.size()) != n * static_cast<double>(groups)) {
        throw std::invalid_argument("BCC deinterleaving: " + std::to_string(factors.size()) + " factors for blocks of " +
                                    std::to_string(n) + " in " + std::to_string(groups) + " columns");
    }
}

// Writes by destination: value 4 of a block goes to 16 * (4 mod 3) + 4 / 3 = 17. The map reaches
// each of the 48 places once, so a block's output is filled completely. Input and output must not
// overlap, since value 1 lands on place 16 before value 16 is read.
void deinterleaveSigBlocks(const float* in, int blocks, float* out)
{
    for (int b = 0; b < blocks; ++b) {
        for (int n = 0; n < 48; ++n) out[48 * b + sigInterleaveMap[static_cast<std::size_t>(n)]] = in[48 * b + n];
    }
}

}  // namespace

void wlanBCCDeinterleave(const coder::array<float, 1>& soft, coder::array<float, 1>& out)
{
    const int length = soft.numel();
    out.set_size(length);
    // This must come before the scatter, which then overwrites the whole blocks. Of 100 values, 96
    // are moved and the last 4 keep this copy.
    std::copy(soft.begin(), soft.end(), out.begin());  // a partial last block stays as it came
    deinterleaveSigBlocks(soft.data(), length / 48, out.data());
}

void b_wlanBCCDeinterleave(const coder::array<float, 1>& soft, coder::array<float, 1>& out)
{
    // The zeroed buffer pads a short input, and values past the 96th are ignored. Because the
    // input is copied here before the output is resized, both may be the same array.
    float in[96] = {};
    std::copy(soft.begin(), soft.begin() + std::min(soft.numel(), 96), in);
    out.set_size(96);
    deinterleaveSigBlocks(in, 2, out.data());
}

void wlanBCCDeinterleave(const coder::array<float, 1>& soft, double n, coder::array<float, 1>& out)
{
    wlan::internal::interleave::InterleaverWorkspace ws;
    wlanBCCDeinterleave(ws, soft, n, out);
}

void wlanBCCDeinterleave(wlan::internal::interleave::InterleaverWorkspace& ws, const coder::array<float, 1>& soft,
                         double n, coder::array<float, 1>& out)
{
    wlanBCCDeinterleave(ws, soft, n, {}, out);
}

void wlanBCCDeinterleave(wlan::internal::interleave::InterleaverWorkspace& ws, const coder::array<float, 1>& soft,
                         double n, std::span<const float> factors, coder::array<float, 1>& out)
{
    checkFactors(factors, n, 1);
    out.set_size(soft.numel());
    // An empty input ends here, before N is used for a geometry.
    if (soft.numel() == 0) return;
    // For N = 192 this gives 4 bits per subcarrier and a layout of 16 columns by 12 rows.
    const double b = n / 48.0;
    const wlan::internal::interleave::Geometry g =
        wlan::internal::interleave::makeGeometry(b, n, 16.0, n / 16.0, 0.0);
    // An empty span need not have a null data pointer, so the case without factors is turned into
    // null explicitly.
    wlan::internal::interleave::permuteBlocks(ws, soft.data(), out.data(), soft.numel(), 1, 1, g, true,
                                              factors.empty() ? nullptr : factors.data());
}

void wlanBCCDeinterleave(const coder::array<float, 2>& soft, double n, const char* bandwidth,
                         coder::array<float, 2>& out)
{
    out.set_size(soft.size(0), soft.size(1));
    // An empty input returns before validation, so its N and bandwidth are not checked.
    if (soft.numel() == 0) return;
    const double b = wlan::internal::validateInterleaveInputs(n, bandwidth);
    double rows = 0.0;
    double rotation = 0.0;
    // The column count of the array is the stream count here, so dropping or adding a column can
    // change the geometry of the others.
    const double columns = wlan::internal::interleaveParameters(b, bandwidth, soft.size(1), rows, rotation);
    const wlan::internal::interleave::Geometry g =
        wlan::internal::interleave::makeGeometry(b, n, columns, rows, rotation);
    wlan::internal::interleave::permuteBlocks(soft.data(), out.data(), soft.size(0), soft.size(1), 1, g, true);
}

void wlanBCCDeinterleave(const coder::array<float, 3>& soft, double n, const coder::array<char, 2>& bandwidth,
                         coder::array<float, 3>& out)
{
    wlan::internal::interleave::InterleaverWorkspace ws;
    wlanBCCDeinterleave(ws, soft, n, bandwidth, out);
}

void wlanBCCDeinterleave(wlan::internal::interleave::InterleaverWorkspace& ws, const coder::array<float, 3>& soft,
                         double n, const coder::array<char, 2>& bandwidth, coder::array<float, 3>& out)
{
    wlanBCCDeinterleave(ws, soft, n, bandwidth, {}, out);
}

void wlanBCCDeinterleave(wlan::internal::interleave::InterleaverWorkspace& ws, const coder::array<float, 3>& soft,
                         double n, const coder::array<char, 2>& bandwidth, std::span<const float> factors,
                         coder::array<float, 3>& out)
{
    // Factors are checked even for an empty array: with no columns, any non-empty span throws.
    checkFactors(factors, n, static_cast<long long>(soft.size(1)) * soft.size(2));
    if (soft.numel() == 0) {
        // The empty result still takes the input's three dimensions.
        out.set_size(soft.size(0), soft.size(1), soft.size(2));
        return;
    }
    const double b = wlan::internal::validateInterleaveInputs(n, bandwidth);
    double rows = 0.0;
    double rotation = 0.0;
    const double columns = wlan::internal::interleaveParameters(b, bandwidth, soft.size(1), rows, rotation);
    // The core sizes the output itself, so nothing is resized on this path before validation has
    // passed.
    wlan::internal::bccDeinterleaveCore(ws, soft, b, n, columns, rows, rotation, out, factors);
}

namespace wlan::internal {

void bccDeinterleaveCore(const coder::array<float, 3>& soft, double bitsPerSubcarrier, double n, double columns,
                         double rows, double rotation, coder::array<float, 3>& out)
{
    interleave::InterleaverWorkspace ws;
    // The factors argument is left at its default, an empty span, so values are moved unscaled.
    bccDeinterleaveCore(ws, soft, bitsPerSubcarrier, n, columns, rows, rotation, out);
}

void bccDeinterleaveCore(interleave::InterleaverWorkspace& ws, const coder::array<float, 3>& soft,
                         double bitsPerSubcarrier, double n, double columns, double rows, double rotation,
                         coder::array<float, 3>& out, std::span<const float> factors)
{
    // Validity is not tested here; the geometry goes on to permuteBlocks as it is.
    const interleave::Geometry g = interleave::makeGeometry(bitsPerSubcarrier, n, columns, rows, rotation);
    out.set_size(soft.size(0), soft.size(1), soft.size(2));
    interleave::permuteBlocks(ws, soft.data(), out.data(), soft.size(0), soft.size(1), soft.size(2), g, true,
                              factors.empty() ? nullptr : factors.data());
}

}  // namespace wlan::internal

}  // namespace ZD
