#include "baseband/tx/waveform/waveform_frame.h"

#include "baseband/tx/fields/legacy_field_map.h"
#include "baseband/tx/waveform/block_copy.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace ZD::wlan::internal {

void selectPSDUBits(const coder::array<signed char, 1>& in, double bitCount, coder::array<signed char, 1>& out)
{
    const int n = in.numel() == 0 || !(bitCount >= 1.0) ? 0 : static_cast<int>(std::min(std::round(bitCount), 2147483647.0));
    out.set_size(n);
    const int have = in.numel();
    // Whole repetitions of the input, then its head.
    for (int k = 0; k < n; k += have) {
        copyBlock(out.data() + k, in.data(), static_cast<std::size_t>(std::min(have, n - k)));
    }
}

const coder::array<signed char, 1>& psduBitsInPlace(const coder::array<signed char, 1>& in, double bitCount,
                                                    coder::array<signed char, 1>& view,
                                                    coder::array<signed char, 1>& copy)
{
    if (in.numel() > 0 && bitCount >= 1.0 && std::round(bitCount) <= static_cast<double>(in.numel())) {
        view.set(const_cast<signed char*>(in.data()), static_cast<int>(std::round(bitCount)));
        return view;
    }
    selectPSDUBits(in, bitCount, copy);
    return copy;
}

double windowLengthOfRate(double sampleRate) { return 2.0 * std::ceil(sampleRate * 1e-7 * 0.5); }

double idleSamplesOfTime(double sampleRate, double idleTime, double windowLength)
{
    if (!std::isfinite(idleTime) || idleTime < 0.0) {
        throw std::invalid_argument("idle time " + std::to_string(idleTime) + " s is negative or not finite");
    }
    const double idle = std::round(sampleRate * idleTime);
    if (idle > 2147483647.0) throw std::invalid_argument("idle time " + std::to_string(idleTime) + " s is too long");
    // A shorter idle tail cannot hold the falling ramp of the last symbol.
    return idle >= 1.0 && idle < windowLength ? windowLength : idle;
}

void dsssSymbolVectors(coder::array<double, 2>& symbolLengths, coder::array<double, 2>& cpLengths,
                       coder::array<double, 2>& appendedLengths)
{
    for (coder::array<double, 2>* v : {&symbolLengths, &cpLengths, &appendedLengths}) {
        v->set_size(1, 1);
        (*v)[0] = 0.0;
    }
}

namespace {

// `bitCount` bits of `in` into `view`, a view on the head of `in` or on the
// copy in `copy`.
void viewPSDUBits(const coder::array<signed char, 1>& in, double bitCount, coder::array<signed char, 1>& view,
                  coder::array<signed char, 1>& copy)
{
    const coder::array<signed char, 1>& held = psduBitsInPlace(in, bitCount, view, copy);
    if (&held == &copy) view.set(copy.data(), copy.numel());
}

}  // namespace

void userPSDUBitsInPlace(const coder::array<cell_wrap_10, 1>& bits, const coder::array<double, 2>& psduOctets,
                         int users, coder::array<cell_wrap_10, 2>& psdus, coder::array<cell_wrap_10, 2>& copies)
{
    if (bits.numel() != 1 && bits.numel() < users) {
        throw std::invalid_argument(std::to_string(bits.numel()) + " bit vectors for " + std::to_string(users) +
                                    " users");
    }
    if (psduOctets.numel() < users) {
        throw std::invalid_argument("PSDU lengths of " + std::to_string(psduOctets.numel()) + " users for " +
                                    std::to_string(users) + " users");
    }
    psdus.set_size(1, users);
    copies.set_size(1, users);
    for (int u = 0; u < users; ++u) {
        viewPSDUBits(bits[bits.numel() == 1 ? 0 : u].f1, 8.0 * psduOctets[u], psdus[u].f1, copies[u].f1);
    }
}

void singleUserPSDUBitsInPlace(const coder::array<cell_wrap_10, 1>& bits, double bitCount,
                               coder::array<cell_wrap_10, 2>& psdus, coder::array<cell_wrap_10, 2>& copies)
{
    psdus.set_size(1, bits.numel());
    copies.set_size(1, 1);
    for (int u = 0; u < bits.numel(); ++u) {
        if (u == 0) {
            viewPSDUBits(bits[0].f1, bitCount, psdus[0].f1, copies[0].f1);
        } else {
            // A view left from an earlier packet is let go, not written through.
            if (!psdus[u].f1.is_owner()) psdus[u].f1 = coder::array<signed char, 1>();
            psdus[u].f1.set_size(1);
            psdus[u].f1[0] = 1;
        }
    }
}

void cyclicExtendRows(const coder::array<creal_T, 2>& source, double n, coder::array<creal_T, 2>& out)
{
    const int rows = source.size(0);
    const int cols = source.size(1);
    const int wanted = n >= 1.0 && rows > 0 ? static_cast<int>(std::min(n, 2147483647.0)) : 0;
    out.set_size(wanted, cols);
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < wanted; ++r) out.at(r, c) = source.at(r % rows, c);
    }
}

}  // namespace ZD::wlan::internal

namespace ZD {

void b_times(coder::array<creal_T, 1>& a, const coder::array<creal_T, 1>& b) { times(a, b); }

}  // namespace ZD
