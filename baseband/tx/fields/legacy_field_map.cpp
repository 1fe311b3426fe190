#include "baseband/tx/fields/legacy_field_map.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/parameters/cyclic_shifts.h"
#include "baseband/tx/fields/cyclic_shift.h"
#include "baseband/tx/fields/sig_field_coding.h"

namespace ZD {

namespace {

creal_T multiply(creal_T a, creal_T b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// a(m) = f(a(m or 0), m or 0) over the longer of the two lengths.
template <typename Factor>
void broadcastInPlace(coder::array<creal_T, 1>& a, int bLength, Factor factor)
{
    const int aLength = a.size(0);
    if (aLength != bLength && aLength != 1 && bLength != 1) {
        throw std::invalid_argument("element-wise product of " + std::to_string(aLength) + " and " +
                                    std::to_string(bLength) + " values");
    }
    if (aLength == 1 && bLength != 1) {
        const creal_T a0 = a[0];
        a.set_size(bLength);
        for (int m = 0; m < bLength; ++m) a[m] = factor(a0, m);
    } else {
        for (int m = 0; m < aLength; ++m) a[m] = factor(a[m], bLength != 1 ? m : 0);
    }
}

}  // namespace

void times(coder::array<creal_T, 1>& a, const coder::array<creal_T, 1>& b)
{
    broadcastInPlace(a, b.size(0), [&](creal_T x, int m) { return multiply(x, b[m]); });
}

void times(coder::array<creal_T, 1>& a, const coder::array<double, 1>& b)
{
    broadcastInPlace(a, b.size(0), [&](creal_T x, int m) { return creal_T{x.re * b[m], x.im * b[m]}; });
}

void binary_expand_op_8(coder::array<creal_T, 1>& a, const coder::array<signed char, 1>& b)
{
    broadcastInPlace(a, b.size(0), [&](creal_T x, int m) {
        const double s = b[m];
        return creal_T{x.re * s, x.im * s};
    });
}

void binary_expand_op_9(coder::array<creal_T, 3>& out, const coder::array<creal_T, 2>& a,
                        const coder::array<creal_T, 1>& b, double count)
{
    const int aRows = a.size(0);
    const int columns = a.size(1);
    if (aRows != b.size(0) && aRows != 1 && b.size(0) != 1) {
        throw std::invalid_argument("column-wise product of " + std::to_string(aRows) + " rows and " +
                                    std::to_string(b.size(0)) + " values");
    }
    const int length = b.size(0) == 1 ? aRows : b.size(0);
    const int pages = count >= 1.0 ? static_cast<int>(count) : 0;
    out.set_size(length, columns, pages);
    for (int p = 0; p < pages; ++p) {
        for (int c = 0; c < columns; ++c) {
            for (int m = 0; m < length; ++m) {
                const creal_T x = a.data()[static_cast<long long>(c) * aRows + (aRows != 1 ? m : 0)];
                out.data()[(static_cast<long long>(p) * columns + c) * length + m] =
                    multiply(x, b[b.size(0) != 1 ? m : 0]);
            }
        }
    }
}

namespace wlan::internal {

namespace {

bool forcesOneChain(std::string_view bandwidth, bool narrowText)
{
    return bandwidth == "CBW10" || (!narrowText && bandwidth == "CBW5");
}

// Active fraction of the subchannel mask; refuses a mask without an active subchannel.
double activeFraction(const coder::array<bool, 2>& inactive)
{
    int active = 0;
    for (int i = 0; i < inactive.numel(); ++i) active += inactive[i] ? 0 : 1;
    if (active == 0) {
        throw std::invalid_argument("legacy fields: none of the " + std::to_string(inactive.numel()) +
                                    " 20 MHz subchannels is active");
    }
    return static_cast<double>(active) / static_cast<double>(inactive.numel());
}

// Steps shared by every configuration: `rotated` already holds rotation x
// symbol. Copies it to every chain, applies the chains' shifts and returns
// the field's scaling factor.
double mapRotated(const coder::array<creal_T, 1>& rotated, double numTones, int chains,
                  const coder::array<double, 1>& shifts, double active, coder::array<creal_T, 3>& copies,
                  coder::array<creal_T, 3>& out)
{
    const int n = rotated.size(0);
    copies.set_size(n, 1, chains);
    for (int p = 0; p < chains; ++p) {
        for (int m = 0; m < n; ++m) copies.data()[static_cast<long long>(p) * n + m] = rotated[m];
    }
    cyclicShift(copies, shifts, static_cast<double>(n), out);
    return static_cast<double>(n) / std::sqrt(static_cast<double>(chains) * numTones * active);
}

int chainCount(double numTransmitAntennas, bool oneChain)
{
    return oneChain ? 1 : transmitChains(numTransmitAntennas);
}

// The first steps of every configuration; `rotate` writes its rotation and
// returns the active fraction of its subchannel mask (kept in `mask`),
// `shiftList` is its shift table.
template <class Config, class Rotate, class ShiftList>
LegacyFieldSetup setUpLegacy(const Config& cfg, bool narrowText, double bandwidthMHz, double extraShift, Rotate rotate,
                             ShiftList shiftList, SigFieldScratch& scratch)
{
    const int chains =
        chainCount(cfg.NumTransmitAntennas, forcesOneChain(config::view(cfg.ChannelBandwidth), narrowText));
    const double active = rotate(scratch.rotation, scratch.inactive);
    shiftList(bandwidthMHz, chains, extraShift, scratch.shifts);
    return {chains, active};
}

template <class Symbol>
double mapSetUp(const Symbol& symbol, double numTones, const LegacyFieldSetup& setup, SigFieldScratch& scratch,
                coder::array<creal_T, 3>& out)
{
    coder::array<creal_T, 1>& rotated = scratch.rotation;
    times(rotated, symbol);
    return mapRotated(rotated, numTones, setup.chains, scratch.shifts, setup.active, scratch.copies, out);
}

template <class Config, class Symbol, class Rotate, class ShiftList>
double mapLegacy(const Symbol& symbol, double numTones, const Config& cfg, bool narrowText, double bandwidthMHz,
                 double extraShift, Rotate rotate, ShiftList shiftList, SigFieldScratch& scratch,
                 coder::array<creal_T, 3>& out)
{
    const LegacyFieldSetup setup = setUpLegacy(cfg, narrowText, bandwidthMHz, extraShift, rotate, shiftList, scratch);
    return mapSetUp(symbol, numTones, setup, scratch, out);
}

// A rotation routine with a subchannel mask, as a `rotate` step.
template <class Config>
auto masked(void (*routine)(const Config&, coder::array<creal_T, 1>&, coder::array<bool, 2>&), const Config& cfg)
{
    return [routine, &cfg](coder::array<creal_T, 1>& rotation, coder::array<bool, 2>& inactive) {
        routine(cfg, rotation, inactive);
        return activeFraction(inactive);
    };
}

}  // namespace

LegacyFieldSetup legacyFieldSetup(const wlanNonHTConfig& cfg, SigFieldScratch& scratch)
{
    return setUpLegacy(cfg, false, cbwStr2Num(cfg.ChannelBandwidth), cfg.CyclicShifts,
                       masked(hePreHECarrierRotations, cfg), getCyclicShiftSamples, scratch);
}

LegacyFieldSetup legacyFieldSetup(const HTConfig& cfg, SigFieldScratch& scratch)
{
    return setUpLegacy(cfg, true, cbwStr2Num(cfg.ChannelBandwidth.data()), cfg.PreHTCyclicShifts,
                       masked(b_hePreHECarrierRotations, cfg), b_getCyclicShiftSamples, scratch);
}

LegacyFieldSetup legacyFieldSetup(const wlanVHTConfig& cfg, SigFieldScratch& scratch)
{
    return setUpLegacy(cfg, false, cbwStr2Num(cfg.ChannelBandwidth), cfg.PreVHTCyclicShifts,
                       masked<VHTConfig>(c_hePreHECarrierRotations, cfg), getCyclicShiftSamples, scratch);
}

double legacyFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const LegacyFieldSetup& setup,
                      SigFieldScratch& scratch, coder::array<creal_T, 3>& out)
{
    return mapSetUp(symbol, numTones, setup, scratch, out);
}

double legacyFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const wlanNonHTConfig& cfg,
                      SigFieldScratch& scratch, coder::array<creal_T, 3>& out)
{
    return legacyFieldMap(symbol, numTones, legacyFieldSetup(cfg, scratch), scratch, out);
}

double legacyFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const HTConfig& cfg,
                      SigFieldScratch& scratch, coder::array<creal_T, 3>& out)
{
    return legacyFieldMap(symbol, numTones, legacyFieldSetup(cfg, scratch), scratch, out);
}

double legacyFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const wlanVHTConfig& cfg,
                      SigFieldScratch& scratch, coder::array<creal_T, 3>& out)
{
    return legacyFieldMap(symbol, numTones, legacyFieldSetup(cfg, scratch), scratch, out);
}

double legacyFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const wlanNonHTConfig& cfg,
                      coder::array<creal_T, 3>& out)
{
    SigFieldScratch scratch;
    return legacyFieldMap(symbol, numTones, cfg, scratch, out);
}

double legacyFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const HTConfig& cfg,
                      coder::array<creal_T, 3>& out)
{
    SigFieldScratch scratch;
    return legacyFieldMap(symbol, numTones, cfg, scratch, out);
}

double legacyFieldMap(const coder::array<creal_T, 1>& symbol, double numTones, const wlanVHTConfig& cfg,
                      coder::array<creal_T, 3>& out)
{
    SigFieldScratch scratch;
    return legacyFieldMap(symbol, numTones, cfg, scratch, out);
}

double legacyFieldMap(const coder::array<double, 1>& symbol, double numTones, const c_wlanVHTConfig& cfg,
                      coder::array<creal_T, 3>& out)
{
    auto unmasked = [&cfg](coder::array<creal_T, 1>& rotation, coder::array<bool, 2>&) {
        vhtCarrierRotations(cfg.ChannelBandwidth, rotation);
        return 1.0;
    };
    SigFieldScratch scratch;
    return mapLegacy(symbol, numTones, cfg, false, cbwStr2Num(cfg.ChannelBandwidth), cfg.PreVHTCyclicShifts, unmasked,
                     getCyclicShiftSamples, scratch, out);
}

}  // namespace wlan::internal

}  // namespace ZD
