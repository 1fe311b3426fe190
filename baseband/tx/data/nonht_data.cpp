#include "baseband/tx/data/nonht_data.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/parameters/cyclic_shifts.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/parameters/rate_tables.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/interleaver_bcc.h"
#include "baseband/tx/data/bcc_symbol_points.h"
#include "baseband/tx/data/constellation_map.h"
#include "baseband/tx/data/data_field_common.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/fields/cyclic_shift.h"

namespace ZD {

namespace wlan::internal {

ScramblerState nonHTScramblerState(const wlanNonHTConfig& cfg, double scramblerInit)
{
    const ScramblerState plain = scramblerStateFromSeed(scramblerInit);
    const std::string_view cbw = config::view(cfg.ChannelBandwidth);
    int bandwidthBits = -1;
    if (cbw == "CBW20") bandwidthBits = 0;
    else if (cbw == "CBW40") bandwidthBits = 1;
    else if (cbw == "CBW80") bandwidthBits = 2;
    else if (cbw == "CBW160") bandwidthBits = 3;
    if (!cfg.ReservedFlag || bandwidthBits < 0) return plain;

    // The first seven sequence bits B0..B6 the receiver reads back.
    const long long value = static_cast<long long>(scramblerInit);
    bool b[7];
    const std::string_view operation = config::view(cfg.BandwidthOperation);
    if (operation == "Absent") {
        for (int i = 0; i < 5; ++i) b[i] = ((value >> (4 - i)) & 1) != 0;
    } else {
        for (int i = 0; i < 4; ++i) b[i] = ((value >> (3 - i)) & 1) != 0;
        b[4] = operation == "Dynamic";
    }
    b[5] = (bandwidthBits & 1) != 0;
    b[6] = (bandwidthBits & 2) != 0;
    const auto odd = [](int ones) { return (ones & 1) != 0; };
    const ScramblerState state = {odd(b[0] + b[2] + b[3] + b[6]), odd(b[0] + b[1] + b[4]), odd(b[1] + b[2] + b[5]),
                                  odd(b[2] + b[3] + b[6]),        odd(b[0] + b[4]),        odd(b[1] + b[5]),
                                  odd(b[2] + b[6])};
    requireNonZeroScramblerState(state, scramblerInit);
    return state;
}

}  // namespace wlan::internal

void wlanNonHTData(wlan::internal::DataFieldContext& ctx, const wlan::internal::PsduInput& psdu,
                   const wlanNonHTConfig& cfg, double scramblerInit, coder::array<creal_T, 2>& y)
{
    using namespace wlan::internal;
    DataFieldScratch& w = ctx.scratch;
    const ScramblerState state = nonHTScramblerState(cfg, scramblerInit);
    const int psduBits = static_cast<int>(8.0 * cfg.PSDULength);
    if (static_cast<int>(psdu.bitCount()) != psduBits) {
        throw std::invalid_argument("Non-HT PSDU of " + std::to_string(psdu.bitCount()) +
                                    " bits where PSDULength gives " + std::to_string(psduBits));
    }
    const std::string_view cbw = config::view(cfg.ChannelBandwidth);
    const int ntx = cbw == "CBW5" || cbw == "CBW10" ? 1 : static_cast<int>(cfg.NumTransmitAntennas);

    // Geometry, pilots, rotations and shifts first: anything they refuse is
    // refused before any bit is coded.
    double cp[2], sampleRate, subchannels, tones;
    const int nfft = static_cast<int>(wlanNonHTOFDMInfo(cfg, cp, w.active, w.bins, w.dataPositions,
                                                        w.pilotPositions, sampleRate, subchannels, tones));
    const int nsub = static_cast<int>(subchannels);
    hePreHECarrierRotations(cfg, w.rotation, w.inactive);
    int activeSubchannels = nsub;
    for (bool off : w.inactive) activeSubchannels -= off ? 1 : 0;
    if (activeSubchannels <= 0) {
        throw std::invalid_argument("Non-HT data field with all " + std::to_string(nsub) +
                                    " subchannels inactive");
    }
    getCyclicShiftSamples(cbwStr2Num(cfg.ChannelBandwidth), ntx, cfg.CyclicShifts, w.shifts);
    if (w.shifts.size(0) < ntx) {
        throw std::invalid_argument("no cyclic shifts for " + std::to_string(ntx) + " transmit chains");
    }

    double padBits, samples, txTime, psduLength;
    const int nsym = static_cast<int>(cfg.validate(padBits, samples, txTime, psduLength));
    double nbpsc, nsd, ncbps, ndbps, nes, nss;
    const double rate = getRateTable(&cfg, nbpsc, nsd, ncbps, ndbps, nes, nss);

    // SERVICE, PSDU, tail, pad; scrambled, tail zeroed again.
    const int length = 16 + psduBits + 6 + static_cast<int>(padBits);
    const auto scramble = [&] {
        serviceAndPsduBits(psdu, length, w.dataBits);
        w.scrambled.set_size(length);
        scrambleBits(std::span<const signed char>(w.dataBits.data(), length), state,
                     std::span<signed char>(w.scrambled.data(), length));
        for (int i = 0; i < 6; ++i) w.scrambled[16 + psduBits + i] = 0;
    };

    // BCC, then the interleaver of one 20 MHz symbol: 16 columns, no rotation.
    const int symbolBits = static_cast<int>(ncbps);
    const int perSymbol = static_cast<int>(nsd);
    w.points.set_size(perSymbol, nsym, 1);
    const std::span<creal_T> points(w.points.data(), w.points.numel());
    const std::span<const int> sources =
        bccInterleaverSources(w.interleaverPositions, nbpsc, ncbps, 16.0, ncbps / 16.0, 0.0, 1);
    toneRows(w.dataPositions, &w.bins, w.dataRows);
    toneRows(w.pilotPositions, &w.bins, w.pilotRows);
    // The points of a constellation of two or more bits a point have no
    // part that is zero, subnormal, infinite or NaN.
    const bool normalPoints = nbpsc >= 2.0;
    // One chain's grid is shifted as it is filled; more shift copies of it.
    if (ntx == 1) {
        w.shiftPhases.set_size(nfft);
        cyclicShiftFactors(w.shifts[0], nfft, nfft, w.shiftPhases.data());
    }
    coder::array<creal_T, 3>& grid = ntx == 1 ? w.shifted : w.grid;
    const creal_T* phases = ntx == 1 ? w.shiftPhases.data() : nullptr;
    // Data rows that take their points as they are take them straight from
    // the symbol tables, placed on their rows of the grid's columns.
    const bool intoGrid = dataRowsTakePoints(perSymbol, w.dataRows, w.rotation, nfft, phases, normalPoints);
    bool placed = false;
    // Whole symbols take their points from the scrambled bits through the
    // symbol tables, the PSDU packed behind the (zero) SERVICE bits into the
    // tables' message and scrambled there; otherwise the points read the
    // coded bits through the interleaver's positions, and a geometry that
    // does not fit takes the interleaved copy.
    if (length == nsym * static_cast<int>(ndbps) &&
        prepareBccSymbolPoints(w.bccSymbolPoints, rate, static_cast<int>(ndbps), symbolBits, static_cast<int>(nbpsc),
                               sources, pointPlaces(intoGrid, w.dataRows), nfft)) {
        w.dataBits.set_size(0);  // the bits are held packed only
        w.scrambled.set_size(0);
        writeScrambledBccMessage(w.bccSymbolPoints, psdu,
                                 static_cast<std::size_t>(length), 6, state);
        placed = mapBccSymbolMessageToGrid(w.bccSymbolPoints, nsym, grid, points);
    } else {
        scramble();
        coder::array<signed char, 2> encoderInput;  // a view of the scrambled bits
        encoderInput.set(w.scrambled.data(), length, 1);
        wlanBCCEncode(encoderInput, rate, w.coded);
        const int mappedBits = std::min(w.coded.numel(), symbolBits * nsym);
        if (!mapInterleavedConstellation(std::span<const signed char>(w.coded.data(), w.coded.numel()), mappedBits,
                                         1, sources, static_cast<int>(nbpsc), points)) {
            bccInterleaveCore(w.interleaverPositions, w.coded, nbpsc, ncbps, 16.0, ncbps / 16.0, 0.0, w.interleaved);
            mapConstellation(std::span<const signed char>(w.interleaved.data(),
                                                          static_cast<std::size_t>(symbolBits) * nsym),
                             static_cast<int>(nbpsc), points);
        }
    }

    // Every subchannel carries the same data and pilots, rotated by its factor.
    w.legacyPilotsMade.makeUnlessFrom({static_cast<double>(nsym), std::string(cbw), 1.0},
                                      [&] { nonHTPilots(nsym, 1.0, cfg.ChannelBandwidth, w.legacyPilots); });
    if (placed) {
        fillGridAroundData(w.legacyPilots.data(), w.dataRows, w.pilotRows, w.rotation, nfft, grid, phases);
    } else {
        fillDataGrid(w.points, w.legacyPilots.data(), w.dataRows, w.pilotRows, w.rotation, nfft, grid, phases,
                     normalPoints);
    }
    if (ntx > 1) {
        w.mapped.set_size(nfft, nsym, ntx);
        for (int t = 0; t < ntx; ++t) {
            std::copy(w.grid.begin(), w.grid.end(), w.mapped.data() + static_cast<long long>(t) * w.grid.numel());
        }
        b_cyclicShift(w.mapped, w.shifts, nfft, w.shifted);
    }

    modulateScaled(ctx.plans, w.shifted, 16.0 * nsub,
                   nfft / std::sqrt(static_cast<double>(activeSubchannels) / nsub * 52.0 * nsub * ntx), y);
}

void wlanNonHTData(ZuvevuriruZedudored* inst, const wlan::internal::PsduInput& psdu,
                   const wlanNonHTConfig& cfg, double scramblerInit, coder::array<creal_T, 2>& y)
{
    wlan::internal::withEngineContext(
        inst, [&](wlan::internal::DataFieldContext& ctx) { wlanNonHTData(ctx, psdu, cfg, scramblerInit, y); });
}

}  // namespace ZD
