/*
 * Prepares frequency-domain symbols of the pre-EHT fields for modulation: rotate the subcarriers,
 * copy them to each transmit chain, then apply the cyclic shifts. The work is done in the matrix
 * overload on the base configuration, and the other overloads only convert their arguments and
 * forward to it. The returned gain is not applied to the output, so the caller has to multiply the
 * modulated samples by it.
 */
#include "baseband/tx/fields_eht/pre_eht_field_map.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/cyclic_shifts.h"
#include "baseband/config/parameters/pilots_eht.h"
#include "baseband/tx/fields/cyclic_shift.h"
#include "baseband/tx/fields_eht/eht_field_checks.h"

namespace ZD::wlan::internal {

double ehtPreEHTFieldMap(const coder::array<creal_T, 2>& symbols, double numTones, const EHTMUConfig& cfg,
                         coder::array<creal_T, 3>& out)
{
    const int chains = ehtPreEHTChains(cfg.NumTransmitAntennas);
    coder::array<creal_T, 1> rotation;
    coder::array<bool, 2> punctured;
    // The rotation has one factor per subcarrier of the channel, so its length also serves as the
    // expected row count below.
    ehtPreEHTCarrierRotations(cfg, rotation, punctured);
    const int rows = symbols.size(0);
    const int numSymbols = symbols.size(1);
    if (rows != rotation.numel()) {
        throw std::invalid_argument("pre-EHT field map: " + std::to_string(rows) + " subcarriers for a channel of " +
                                    std::to_string(rotation.numel()));
    }
    const double active = ehtActiveFraction(punctured);
    // Puncturing leaves fewer subchannels to carry the power, so the gain rises. For 256 rows, 224
    // tones, 2 antennas and an active fraction of 0.75 it is 256 / (sqrt(0.75) x sqrt(448)), about
    // 13.97.
    const double gain = rows / (std::sqrt(active) * std::sqrt(numTones * cfg.NumTransmitAntennas));

    coder::array<creal_T, 3> copies;
    copies.set_size(rows, numSymbols, chains);
    for (int a = 0; a < chains; ++a) {
        for (int s = 0; s < numSymbols; ++s) {
            for (int r = 0; r < rows; ++r) {
                const creal_T v = symbols.at(r, s);
                const creal_T g = rotation[r];
                // Complex product of symbol and rotation. The punctured flags feed only the gain
                // above; the subcarrier values change only through this factor. The chains hold
                // identical copies until the shifts are applied.
                copies.at(r, s, a) = {v.re * g.re - v.im * g.im, v.re * g.im + v.im * g.re};
            }
        }
    }
    coder::array<double, 1> shifts;
    getCyclicShiftSamples(cbwStr2Num(cfg.ChannelBandwidth), cfg.NumTransmitAntennas, cfg.PreEHTCyclicShifts, shifts);
    b_cyclicShift(copies, shifts, rows, out);
    return gain;
}

namespace {

// Widens a single column to a one-column matrix, so that real and complex symbols share the matrix
// path.
template <class Column>
double mapColumn(const Column& symbol, double numTones, const EHTMUConfig& cfg, coder::array<creal_T, 3>& out)
{
    coder::array<creal_T, 2> symbols;
    symbols.set_size(symbol.numel(), 1);
    for (int r = 0; r < symbol.numel(); ++r) {
        // Decided at compile time, because a real element needs an explicit zero imaginary part
        // while a complex one is copied as it is.
        if constexpr (std::is_same_v<typename std::decay_t<decltype(symbol[0])>, double>) {
            symbols[r] = {symbol[r], 0.0};
        } else {
            symbols[r] = symbol[r];
        }
    }
    return ehtPreEHTFieldMap(symbols, numTones, cfg, out);
}

}  // namespace

double ehtPreEHTFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const EHTMUConfig& cfg,
                         coder::array<creal_T, 3>& out)
{
    return mapColumn(symbol, numTones, cfg, out);
}

double ehtPreEHTFieldMap(const coder::array<double, 1>& symbol, double numTones, const b_wlanEHTMUConfig& cfg,
                         coder::array<creal_T, 3>& out)
{
    return mapColumn(symbol, numTones, cfg, out);
}

double ehtPreEHTFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const c_wlanEHTMUConfig& cfg,
                         coder::array<creal_T, 3>& out)
{
    return mapColumn(symbol, numTones, cfg, out);
}

double ehtPreEHTFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const d_wlanEHTMUConfig& cfg,
                         coder::array<creal_T, 3>& out)
{
    return mapColumn(symbol, numTones, cfg, out);
}

double ehtPreEHTFieldMap(const coder::array<creal_T, 2>& symbols, double numTones, const c_wlanEHTMUConfig& cfg,
                         coder::array<creal_T, 3>& out)
{
    // The cast selects the overload on the base class. Without it this call would resolve to the
    // function itself and recurse without end.
    return ehtPreEHTFieldMap(symbols, numTones, static_cast<const EHTMUConfig&>(cfg), out);
}

double ehtPreEHTFieldMap(const coder::array<creal_T, 2>& symbols, double numTones, const d_wlanEHTMUConfig& cfg,
                         coder::array<creal_T, 3>& out)
{
    return ehtPreEHTFieldMap(symbols, numTones, static_cast<const EHTMUConfig&>(cfg), out);
}

}  // namespace ZD::wlan::internal
