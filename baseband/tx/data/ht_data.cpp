#include "baseband/tx/data/ht_data.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/parameters/cyclic_shifts.h"
#include "baseband/config/parameters/ldpc_parameters.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/parameters/rate_tables.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/interleaver_bcc.h"
#include "baseband/fec/bcc/interleaver_geometry.h"
#include "baseband/fec/ldpc/ldpc_ppdu_coding.h"
#include "baseband/tx/data/bcc_symbol_points.h"
#include "baseband/tx/data/constellation_map.h"
#include "baseband/tx/data/data_field_common.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/data/scramble.h"
#include "baseband/tx/data/stbc_encode.h"
#include "baseband/tx/data/stream_parse.h"
#include "baseband/tx/fields/cyclic_shift.h"
#include "baseband/tx/waveform/spatial_map.h"

namespace ZD {

namespace {

// Bit i of the vector goes to encoder i mod nes as its bit floor(i / nes).
void parseEncoders(const coder::array<signed char, 1>& bits, int nes, coder::array<signed char, 2>& out)
{
    const int n = bits.size(0) / nes;
    out.set_size(n, nes);
    if (nes == 1) {
        std::copy(bits.data(), bits.data() + n, out.data());
        return;
    }
    for (int e = 0; e < nes; ++e) {
        for (int r = 0; r < n; ++r) out.at(r, e) = bits[r * nes + e];
    }
}

// The coded bits of every stream must fill the field's symbols.
void requireSymbolBits(const coder::array<signed char, 2>& streamBits, int nsym, int ncbpss)
{
    if (streamBits.size(0) != nsym * ncbpss) {
        throw std::logic_error("HT data field coded into " + std::to_string(streamBits.size(0)) +
                               " bits per stream where " + std::to_string(nsym) + " symbols take " +
                               std::to_string(nsym * ncbpss));
    }
}

}  // namespace

void wlanHTData(wlan::internal::DataFieldContext& ctx, const wlan::internal::PsduInput& psdu,
                const wlanHTConfig& cfg, double scramblerInit, coder::array<creal_T, 2>& y)
{
    using namespace wlan::internal;
    DataFieldScratch& w = ctx.scratch;
    const ScramblerState state = scramblerStateFromSeed(scramblerInit);
    const bool bcc = isBccCoding(config::view(cfg.ChannelCoding));
    const int ntx = static_cast<int>(cfg.NumTransmitAntennas);
    const int nsts = static_cast<int>(cfg.NumSpaceTimeStreams);

    double padBits, samples, txTime, psduLength;
    const int nsym = static_cast<int>(cfg.validateMCSLengthTxTime(padBits, samples, txTime, psduLength));
    if (cfg.PSDULength == 0.0) {
        y.set_size(0, ntx);
        return;
    }
    double nbpscs, nsd, ncbps, ndbps, nesD, nssD, mSTBC;
    const double rate = getRateTable(&cfg, nbpscs, nsd, ncbps, ndbps, nesD, nssD, mSTBC);
    // MCS 32 (duplicate) and 33..76 (unequal modulation) need a tone plan and
    // per-stream modulations this field does not build.
    if (std::isnan(rate) || !(cfg.MCS >= 0.0 && cfg.MCS <= 31.0) || cfg.MCS != std::floor(cfg.MCS)) {
        throw std::invalid_argument("HT MCS " + describeValue(cfg.MCS) + " is not one of 0..31");
    }
    const int psduBits = static_cast<int>(8.0 * cfg.PSDULength);
    if (static_cast<int>(psdu.bitCount()) != psduBits) {
        throw std::invalid_argument("HT PSDU of " + std::to_string(psdu.bitCount()) +
                                    " bits where PSDULength gives " + std::to_string(psduBits));
    }
    const int nes = static_cast<int>(nesD);
    const int nss = static_cast<int>(nssD);
    const char* cbw = cfg.ChannelBandwidth[3] == '4' ? "CBW40" : "CBW20";

    // SERVICE, PSDU and, with BCC, the tail of every encoder and the pad bits.
    const int tail = bcc ? 6 * nes : 0;
    const int length = 16 + psduBits + tail + (bcc ? static_cast<int>(padBits) : 0);
    // The bits, then the scrambled bits with the tails zeroed again.
    const auto scramble = [&] {
        serviceAndPsduBits(psdu, length, w.dataBits);
        w.scrambled.set_size(length);
        scrambleBits(std::span<const signed char>(w.dataBits.data(), length), state,
                     std::span<signed char>(w.scrambled.data(), length));
        for (int i = 0; i < tail; ++i) w.scrambled[16 + psduBits + i] = 0;
    };

    // Geometry, pilots, rotations and shifts, so that the symbol tables can
    // place points straight on the grid's data rows.
    double sampleRate, cpLength, subchannels, tones;
    const int nfft = static_cast<int>(vhtOFDMInfo(cbw, cfg.GuardInterval, w.active, w.bins, w.binsCopy,
                                                  w.dataPositions, w.pilotPositions, sampleRate, cpLength,
                                                  subchannels, tones));
    w.htPilotsMade.makeUnlessFrom({static_cast<double>(nsym), cbw, static_cast<double>(nsts)},
                                  [&] { htPilots(nsym, cbw, nsts, w.pilots); });
    vhtCarrierRotations(subchannels, w.rotation);
    toneRows(w.dataPositions, &w.bins, w.dataRows);
    toneRows(w.pilotPositions, &w.bins, w.pilotRows);
    b_getCyclicShiftVal(nsts, 20.0 * subchannels, w.shifts);
    // One space-time stream's grid is shifted as it is filled.
    const bool shiftedAsFilled = nsts == 1 && w.shifts.size(0) >= 1;
    if (shiftedAsFilled) {
        w.shiftPhases.set_size(nfft);
        cyclicShiftFactors(w.shifts[0], nfft, nfft, w.shiftPhases.data());
    }
    coder::array<creal_T, 3>& grid = shiftedAsFilled ? w.shifted : w.grid;
    const creal_T* phases = shiftedAsFilled ? w.shiftPhases.data() : nullptr;
    bool placed = false;  // the points on the grid's data rows

    const int ncbpss = static_cast<int>(ncbps) / nss;
    const int perSymbol = static_cast<int>(nsd);
    w.points.set_size(perSymbol, nsym, nss);
    const std::span<creal_T> points(w.points.data(), w.points.numel());
    bool mapped = false;
    if (bcc) {
        const double bits = validateInterleaveInputs(ncbpss, cbw);
        double rows, rotation;
        const double columns = interleaveParameters(bits, cbw, nss, rows, rotation);
        const std::span<const int> sources =
            bccInterleaverSources(w.interleaverPositions, bits, ncbpss, columns, rows, rotation, nss);
        // One encoder and one stream of whole symbols take their points from
        // the scrambled bits through the symbol tables: the PSDU packed
        // behind the (zero) SERVICE bits into the tables' message and
        // scrambled there. Otherwise the points read the parsed bits through
        // the interleaver's positions, and a geometry that does not fit takes
        // the interleaved copy.
        // Without space-time coding, data rows that take their points as
        // they are take them straight from the tables, placed on their rows
        // of the grid's columns.
        const bool intoGrid = nsts == 1 && nbpscs >= 2.0 &&
                              dataRowsTakePoints(perSymbol, w.dataRows, w.rotation, nfft, phases, true);
        if (nes == 1 && nss == 1 && length == nsym * static_cast<int>(ndbps) &&
            prepareBccSymbolPoints(w.bccSymbolPoints, rate, static_cast<int>(ndbps), ncbpss,
                                   static_cast<int>(nbpscs), sources, pointPlaces(intoGrid, w.dataRows), nfft)) {
            w.dataBits.set_size(0);  // the bits are held packed only
            w.scrambled.set_size(0);
            writeScrambledBccMessage(w.bccSymbolPoints, psdu,
                                     static_cast<std::size_t>(length), static_cast<std::size_t>(tail), state);
            placed = mapBccSymbolMessageToGrid(w.bccSymbolPoints, nsym, grid, points);
            mapped = true;
        } else {
            scramble();
            parseEncoders(w.scrambled, nes, w.encoderInput);
            wlanBCCEncode(w.encoderInput, rate, w.coded);
            wlanStreamParse(w.coded, nss, ncbps, nbpscs, w.parsed);
            requireSymbolBits(w.parsed, nsym, ncbpss);
            mapped = mapInterleavedConstellation(std::span<const signed char>(w.parsed.data(), w.parsed.numel()),
                                                 w.parsed.size(0), w.parsed.size(1), sources,
                                                 static_cast<int>(nbpscs), points);
            if (!mapped) {
                bccInterleaveCore(w.interleaverPositions, w.parsed, bits, ncbpss, columns, rows, rotation,
                                  w.interleaved);
            }
        }
    } else {
        double cbps, ncw, lldpc, nsymLdpc, avbits;
        scramble();
        getLDPCparameters(ndbps, rate, mSTBC, psduBits + 16.0, w.ldpcPayload, w.ldpcShortening,
                          w.ldpcPunctured, w.ldpcRepeated, cbps, ncw, lldpc, nsymLdpc, avbits);
        wlanLDPCEncode(ctx.ldpc, w.scrambled, w.ldpcPayload, rate, ncw, lldpc, w.ldpcShortening,
                       w.ldpcPunctured, w.ldpcRepeated, avbits, w.ldpcCoded);
        wlanStreamParse(w.ldpcCoded, nss, ncbps, nbpscs, w.interleaved);
        requireSymbolBits(w.interleaved, nsym, ncbpss);
    }
    if (!mapped) {
        mapConstellation(std::span<const signed char>(w.interleaved.data(), w.interleaved.numel()),
                         static_cast<int>(nbpscs), points);
    }
    const coder::array<creal_T, 3>* streams = &w.points;
    if (nsts > nss) {
        wlanSTBCEncode(w.points, nsts, w.spaceTimeStreams);
        streams = &w.spaceTimeStreams;
    }

    if (placed) {
        fillGridAroundData(w.pilots.data(), w.dataRows, w.pilotRows, w.rotation, nfft, grid, phases);
    } else {
        // The points of a constellation of two or more bits a point have no
        // part that is zero, subnormal, infinite or NaN.
        const bool normalPoints = streams == &w.points && nbpscs >= 2.0;
        fillDataGrid(*streams, w.pilots.data(), w.dataRows, w.pilotRows, w.rotation, nfft, grid, phases, normalPoints);
    }
    if (!shiftedAsFilled) b_cyclicShift(w.grid, w.shifts, nfft, w.shifted);
    b_spatialMap(w.shifted, cfg.SpatialMapping, ntx, cfg.SpatialMappingMatrix);
    modulateScaled(ctx.plans, w.shifted, cpLength, nfft / std::sqrt(tones * nsts), y);
}

void wlanHTData(ZuvevuriruZedudored* inst, const wlan::internal::PsduInput& psdu,
                const wlanHTConfig& cfg, double scramblerInit, coder::array<creal_T, 2>& y)
{
    wlan::internal::withEngineContext(
        inst, [&](wlan::internal::DataFieldContext& ctx) { wlanHTData(ctx, psdu, cfg, scramblerInit, y); });
}

}  // namespace ZD
