/*
 * Builds the VHT data field from the users' PSDU bits and modulates it. vhtDataGrid checks the
 * input, encodes each user into space-time streams and fills the IFFT grid in the context's
 * scratch; the context overloads of wlanVHTData then modulate that grid with the CP length and
 * gain it hands back. The overloads taking inst only obtain a context and forward to these. Nearly
 * all intermediate arrays live in the shared scratch, so two calls on one context must not
 * overlap.
 */
#include "baseband/tx/data/vht_data.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/parameters/cyclic_shifts.h"
#include "baseband/config/parameters/rate_tables.h"
#include "baseband/fec/bcc/crc8_sig.h"
#include "baseband/tx/data/data_field_common.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/data/scramble.h"
#include "baseband/tx/data/vht_data_layout.h"
#include "baseband/tx/data/vht_sts_per_user.h"
#include "baseband/tx/fields/cyclic_shift.h"
#include "baseband/tx/waveform/spatial_map.h"
#include "baseband/tx/waveform/spatial_map_kernel.h"

namespace ZD {

namespace {

// A single entry holds for all users; otherwise u, counted from 0, picks the user's own.
// vhtDataGrid checks the entry counts before it calls this.
double perUser(const coder::array<double, 2>& values, int u)
{
    return values.numel() == 1 ? values[0] : values[u];
}

// Returns a reference into cfg, not a copy, so it is valid only as long as cfg is.
const coder::array<char, 2>& codingOf(const wlanVHTConfig& cfg, int u)
{
    return cfg.ChannelCoding.numel() == 1 ? cfg.ChannelCoding[0].f1 : cfg.ChannelCoding[u].f1;
}

// The VHT-SIG-B bits before CRC and tail, least significant bit first.
void sigBBits(double apepLength, double mcs, bool multiUser, std::string_view cbw,
              coder::array<signed char, 1>& bits)
{
    // The length is counted in units of four octets, rounded up: an APEPLength of 1022 gives 256.
    const long long length = static_cast<long long>(std::ceil(apepLength / 4.0));
    const int wide = cbw == "CBW20" ? 0 : cbw == "CBW40" ? 1 : 2;
    // The length bits and the bits after them fill the field exactly. At 20 MHz that is 16 + 4
    // bits for several users and 17 + 3 for one; at 40 MHz 17 + 4 and 19 + 2. A bandwidth other
    // than CBW20 and CBW40 takes the widest layout, 19 + 4 or 21 + 2.
    const int lengthBits = multiUser ? (wide == 0 ? 16 : wide == 1 ? 17 : 19) : (wide == 0 ? 17 : wide == 1 ? 19 : 21);
    const int total = wide == 0 ? 20 : wide == 1 ? 21 : 23;
    bits.set_size(total);
    for (int i = 0; i < lengthBits; ++i) bits[i] = static_cast<signed char>((length >> i) & 1);
    const long long m = static_cast<long long>(mcs);
    // With several users the last four bits are the MCS, lowest bit first, so MCS 9 gives 1, 0, 0,
    // 1. With one user they are all ones.
    for (int i = lengthBits; i < total; ++i) {
        bits[i] = multiUser ? static_cast<signed char>((m >> (i - lengthBits)) & 1) : 1;
    }
}

// The data field's grid, every step but the modulation, into the scratch's
// fftGrid with the CP length and the gain it is modulated with: false, with
// nothing built, for a PPDU without data (an APEPLength of 0).
bool vhtDataGrid(wlan::internal::DataFieldContext& ctx, const coder::array<cell_wrap_10, 2>& psdus,
                 const wlanVHTConfig& cfg, const coder::array<double, 2>& scramblerInit, double& cpLength,
                 double& gain)
{
    using namespace wlan::internal;
    DataFieldScratch& w = ctx.scratch;
    const int users = static_cast<int>(cfg.NumUsers);
    const int ntx = static_cast<int>(cfg.NumTransmitAntennas);
    const std::string_view cbw = config::view(cfg.ChannelBandwidth);

    // Everything refused is refused before any generation.
    std::vector<ScramblerState>& states = w.scramblerStates;
    states.clear();
    for (int i = 0; i < scramblerInit.numel(); ++i) states.push_back(scramblerStateFromSeed(scramblerInit[i]));
    if (states.empty()) throw std::invalid_argument("VHT data field without a scrambler initial value");
    // One state serves every user; otherwise there must be exactly one for each, since the loop
    // over users indexes them by u.
    if (states.size() != 1 && static_cast<int>(states.size()) != users) {
        throw std::invalid_argument(std::to_string(states.size()) + " scrambler initial values for " +
                                    std::to_string(users) + " users");
    }
    // shared marks the properties that may have one entry for all users, which perUser and
    // codingOf resolve. NumSpaceTimeStreams is indexed directly by user below, so it needs an
    // entry for each of them.
    const struct {
        const char* name;
        int count;
        bool shared;
    } perUserProperties[] = {{"NumSpaceTimeStreams", cfg.NumSpaceTimeStreams.numel(), false},
                             {"MCS", cfg.MCS.numel(), true},
                             {"ChannelCoding", cfg.ChannelCoding.numel(), true},
                             {"APEPLength", cfg.APEPLength.numel(), true}};
    for (const auto& p : perUserProperties) {
        if (p.count < users && !(p.shared && p.count == 1)) {
            throw std::invalid_argument(std::string(p.name) + " has " + std::to_string(p.count) +
                                        " entries for " + std::to_string(users) + " users");
        }
    }
    for (int u = 0; u < users; ++u) isBccCoding(config::view(codingOf(cfg, u)));
    if (psdus.numel() < users) {
        throw std::invalid_argument(std::to_string(psdus.numel()) + " PSDUs for " + std::to_string(users) +
                                    " users");
    }
    // A zero length is a valid empty PPDU for one user and an error for several. This stands
    // before the rate and length work, so the empty case returns with cpLength and gain unchanged.
    for (int i = 0; i < cfg.APEPLength.numel(); ++i) {
        if (cfg.APEPLength[i] != 0.0) continue;
        if (users > 1) {
            throw std::invalid_argument("VHT MU user " + std::to_string(i + 1) +
                                        " has APEPLength 0: a multi-user PPDU carries data for every user");
        }
        return false;
    }

    coder::array<double, 2>& padBits = w.userPadBits;
    coder::array<double, 2>& psduLength = w.userPsduLength;
    double txTime, ldpcExtra;
    const double nsym = cfg.validateMCSLengthTxTime(padBits, psduLength, txTime, ldpcExtra);
    const int symbols = static_cast<int>(nsym);
    UserRateRows& r = w.userRates;
    // These references are bound before getRateTable fills the arrays. They name the scratch
    // arrays themselves, so they show the new values after the call.
    const coder::array<double, 2>& rate = r.rate;
    const coder::array<double, 2>& nbpscs = r.nbpscs;
    const coder::array<double, 2>& ncbps = r.ncbps;
    const coder::array<double, 2>& ndbps = r.ndbps;
    const coder::array<double, 2>& nes = r.nes;
    const coder::array<double, 2>& nss = r.nss;
    const int nsd = static_cast<int>(getRateTable(&cfg, r.rate, r.nbpscs, r.ncbps, r.ndbps, r.nes, r.nss, r.mSTBC));
    const double mSTBC = users == 1 && cfg.STBC ? 2.0 : 1.0;
    // Takes the extra LDPC symbols off the count, two at a time with STBC because symbols then
    // come in pairs. For nsym 12, ldpcExtra 1 and mSTBC 2 the result is 10.
    const double nsymMaxInit = nsym - mSTBC * ldpcExtra;
    int nsts = 0;
    for (int u = 0; u < users; ++u) {
        const double values[] = {rate[u], nbpscs[u], ncbps[u], ndbps[u], nes[u], nss[u]};
        // Stops a combination without a usable rate before its values reach the encoding, where
        // they serve as counts. The finite test is needed too, since a NaN would pass the
        // comparison with zero.
        for (double v : values) {
            if (!std::isfinite(v) || v <= 0.0) {
                throw std::invalid_argument("VHT user " + std::to_string(u + 1) + " MCS " +
                                            describeValue(perUser(cfg.MCS, u)) + " with " +
                                            describeValue(cfg.NumSpaceTimeStreams[u]) +
                                            " space-time streams has no rate");
            }
        }
        nsts += static_cast<int>(cfg.NumSpaceTimeStreams[u]);
    }
    for (int u = 0; u < users; ++u) {
        // psduLength is in octets and the PSDU holds one bit per element, so 1050 octets need 8400
        // elements.
        const int expected = static_cast<int>(8.0 * psduLength[u]);
        if (psdus[u].f1.size(0) != expected) {
            throw std::invalid_argument("VHT user " + std::to_string(u + 1) + " PSDU of " +
                                        std::to_string(psdus[u].f1.size(0)) + " bits where " +
                                        std::to_string(expected) + " are due");
        }
    }

    // Sized for the streams of all users before the loop: a single user's streams go straight into
    // it, and those of several users are copied in page by page.
    w.spaceTimeStreams.set_size(nsd, symbols, nsts);
    // A single LDPC user's points may come in mapping order, the tone map
    // applied where they are placed.
    const coder::array<double, 1>* toneOrder = nullptr;
    // A single LDPC user's points may stay packed until they are placed.
    PackedStreams packed;
    // Counts the space-time streams of the users already done. If the first user has two streams,
    // the second user's pages start at page 2.
    int offset = 0;
    coder::array<signed char, 1>& sigB = w.sigB;
    for (int u = 0; u < users; ++u) {
        sigBBits(perUser(cfg.APEPLength, u), perUser(cfg.MCS, u), users > 1, cbw, sigB);
        signed char crc[8];
        wlanCRCGenerate(sigB, crc);
        const coder::array<signed char, 1>& psdu = psdus[u].f1;
        // The 16 places in front are the service field, followed by the PSDU and the user's pad
        // bits.
        const int length = 16 + psdu.size(0) + static_cast<int>(padBits[u]);
        serviceAndPsduBits(psdu, length, w.dataBits);
        // The CRC of the SIG-B bits takes the second octet of the service field, elements 8 to 15.
        // It is written after serviceAndPsduBits has filled the array and before vhtGetSTSPerUser
        // reads it.
        for (int i = 0; i < 8; ++i) w.dataBits[8 + i] = crc[i];
        const ScramblerState& state = states.size() == 1 ? states[0] : states[u];
        unsigned char stateBits[7];
        for (int k = 0; k < 7; ++k) stateBits[k] = state[k] ? 1 : 0;
        const double nstsUser = cfg.NumSpaceTimeStreams[u];
        // A single user's streams are the space-time streams themselves.
        coder::array<creal_T, 3>& userStreams = users == 1 ? w.spaceTimeStreams : w.userStreams;
        // The user number passed here counts from 1. Only a single user without STBC offers a
        // place for a tone order; in the other cases toneOrder stays null and nothing is reordered
        // later.
        vhtGetSTSPerUser(ctx, w.dataBits, stateBits, rate, nbpscs, ncbps, ndbps, nes, nss,
                         cfg.ChannelBandwidth, nsym, u + 1, nstsUser, codingOf(cfg, u), nsymMaxInit,
                         mSTBC, userStreams, users == 1 && mSTBC == 1.0 ? &toneOrder : nullptr, &packed);
        // Checked before the page copy below, whose offsets hold only if each user has exactly nsd
        // tones, the common symbol count and its own stream count.
        if (userStreams.size(0) != nsd || userStreams.size(1) != symbols ||
            userStreams.size(2) != static_cast<int>(nstsUser)) {
            throw std::logic_error("VHT user " + std::to_string(u + 1) + " mapped onto " +
                                   std::to_string(userStreams.size(0)) + " tones where " + std::to_string(nsd) +
                                   " are due");
        }
        if (users > 1) {
            const long long page = static_cast<long long>(nsd) * symbols;
            std::copy(w.userStreams.begin(), w.userStreams.end(), w.spaceTimeStreams.data() + offset * page);
        }
        offset += static_cast<int>(nstsUser);
    }

    VhtDataLayout& layout = w.vhtLayout;
    layout.update(cfg.ChannelBandwidth, cfg.GuardInterval, symbols, nsts);
    const int nfft = static_cast<int>(layout.fftLength);
    cpLength = layout.cpLength;
    const double tones = layout.tones;
    vhtCarrierRotations(layout.subchannels, w.rotation);
    // Points left packed, mapped into the streams' array.
    auto mapPacked = [&] {
        if (!packed.words) return;
        mapPackedStreams(packed, std::span<creal_T>(w.spaceTimeStreams.data(), w.spaceTimeStreams.numel()));
        packed = PackedStreams{};
    };
    // The tone map applied to points left in mapping order.
    auto applyToneOrder = [&] {
        mapPacked();
        if (!toneOrder) return;
        applyToneMapping(w.spaceTimeStreams, *toneOrder, w.joined);
        std::swap(w.spaceTimeStreams, w.joined);
    };
    const int ntones = layout.active.size(0);
    w.fftRows.set_size(ntones);
    // The layout's bins count from 1 and the grid rows from 0, so bin 1 becomes row 0.
    for (int i = 0; i < ntones; ++i) w.fftRows[i] = static_cast<int>(layout.bins[i]) - 1;
    b_getCyclicShiftVal(nsts, cbwStr2Num(cfg.ChannelBandwidth), w.shifts);
    // The short route needs one antenna per stream, a shift for every stream and a rotation value
    // for each FFT bin. If one of these is missing, the general route below handles the grid.
    if (spatialMappingKindOf(cfg.SpatialMapping) == SpatialMappingKind::Direct && ntx == nsts &&
        w.shifts.size(0) >= nsts && w.rotation.size(0) == nfft) {
        // Direct mapping leaves the shifted streams as they are: the IFFT grid
        // is filled straight, each stream shifted as it is filled (the bins
        // without a tone by 1, so that they stay 0).
        toneRows(layout.dataPositions, &layout.bins, w.dataRows);
        toneRows(layout.pilotPositions, &layout.bins, w.pilotRows);
        // Reordering the row list replaces moving the points, so packed points can go straight to
        // their final rows. This needs one data row for each of the nsd points; otherwise the
        // points themselves are put in order.
        if (toneOrder && w.dataRows.size(0) == nsd) {
            // Point k takes the data row of position map[k] - 1.
            w.pointRows.set_size(nsd);
            for (int k = 0; k < nsd; ++k) w.pointRows[k] = w.dataRows[static_cast<int>((*toneOrder)[k]) - 1];
            std::swap(w.dataRows, w.pointRows);
        } else {
            applyToneOrder();
        }
        w.shiftPhases.set_size(nsts * nfft);
        for (int t = 0; t < nsts; ++t) {
            // Each stream has its own run of nfft phases: with nfft 64, stream 1 starts at element
            // 64. The factors come in active-tone order and are spread to the bin rows, because
            // this grid is indexed by bin.
            creal_T* phase = w.shiftPhases.data() + static_cast<long long>(t) * nfft;
            std::fill(phase, phase + nfft, creal_T{1.0, 0.0});
            const creal_T* phi = keptCyclicShiftFactors(w.shifts[t], nfft, layout.active.data(), ntones);
            for (int i = 0; i < ntones; ++i) phase[w.fftRows[i]] = phi[i];
        }
        // The points of constellations of two or more bits are normal numbers.
        bool normalPoints = true;
        // All users share one grid, so a single user with one bit per point turns the flag off for
        // the whole fill.
        for (int u = 0; u < users; ++u) normalPoints = normalPoints && nbpscs[u] >= 2.0;
        // Points are still packed here only if the tone order went into the row list above;
        // applyToneOrder would have mapped them and cleared packed.
        if (packed.words) {
            fillDataGrid(packed, nsd, layout.pilots.data(), w.dataRows, w.pilotRows, w.rotation, nfft, w.fftGrid,
                         w.shiftPhases.data(), normalPoints);
        } else {
            fillDataGrid(w.spaceTimeStreams, layout.pilots.data(), w.dataRows, w.pilotRows, w.rotation, nfft,
                         w.fftGrid, w.shiftPhases.data(), normalPoints);
        }
    } else {
        // This route works on the array of points, so packed or unordered points are settled
        // first.
        applyToneOrder();
        w.toneRotation.set_size(ntones);
        // The grid of this route has one row per active tone instead of one per bin, so the
        // rotation is gathered down to those tones. For the same reason the rows below are made
        // without the bins.
        for (int i = 0; i < ntones; ++i) w.toneRotation[i] = w.rotation[w.fftRows[i]];
        toneRows(layout.dataPositions, nullptr, w.dataRows);
        toneRows(layout.pilotPositions, nullptr, w.pilotRows);
        fillDataGrid(w.spaceTimeStreams, layout.pilots.data(), w.dataRows, w.pilotRows, w.toneRotation, ntones, w.grid);
        // The cyclic shift belongs to a stream and must come before the spatial mapping, which can
        // mix the streams into each antenna. The mapping works in place: w.shifted is read below
        // with one page per antenna.
        cyclicShift(w.grid, w.shifts, nfft, layout.active, w.shifted);
        b_spatialMap(w.shifted, cfg.SpatialMapping, ntx, cfg.SpatialMappingMatrix);
        // The array is reused between calls and may hold an earlier grid. Every bin therefore has
        // to be written in each column, either with a tone or with zero.
        w.fftGrid.set_size(nfft, symbols, ntx);
        // Only the bins that carry no tone are cleared (a grid too tall for
        // the list is cleared whole).
        int idle[kMostListedRows];
        const int idleCount =
            idleRows(nfft, std::span<const int>(w.fftRows.data(), static_cast<std::size_t>(ntones)), {}, idle);
        // A negative count means the idle rows did not fit the list. The whole grid is cleared
        // instead, and the idle loop below then runs zero times.
        if (idleCount < 0) {
            for (creal_T& v : w.fftGrid) v = creal_T{0.0, 0.0};
        }
        // Symbols and antennas are walked as one run of columns: with 10 symbols, column 12 is
        // symbol 2 of antenna 1, both counted from 0.
        for (int c = 0; c < symbols * ntx; ++c) {
            const creal_T* tonesOfSymbol = w.shifted.data() + static_cast<long long>(c) * ntones;
            creal_T* column = w.fftGrid.data() + static_cast<long long>(c) * nfft;
            for (int i = 0; i < idleCount; ++i) column[idle[i]] = creal_T{0.0, 0.0};
            for (int i = 0; i < ntones; ++i) column[w.fftRows[i]] = tonesOfSymbol[i];
        }
    }
    // nsts is the total over all users. With nfft 64, 56 tones and one stream the gain is 64 /
    // sqrt(56), about 8.55; four streams halve it to about 4.28.
    gain = nfft / std::sqrt(tones * nsts);
    return true;
}

}  // namespace

void wlanVHTData(wlan::internal::DataFieldContext& ctx, const coder::array<cell_wrap_10, 2>& psdus,
                 const wlanVHTConfig& cfg, const coder::array<double, 2>& scramblerInit,
                 coder::array<creal_T, 2>& y)
{
    double cpLength = 0.0, gain = 0.0;
    if (!vhtDataGrid(ctx, psdus, cfg, scramblerInit, cpLength, gain)) {
        // A PPDU without data gives no samples but keeps one column per transmit antenna, so the
        // result has a valid shape.
        y.set_size(0, static_cast<int>(cfg.NumTransmitAntennas));
        return;
    }
    wlan::internal::modulateScaled(ctx.plans, ctx.scratch.fftGrid, cpLength, gain, y);
}

bool wlanVHTData(wlan::internal::DataFieldContext& ctx, const coder::array<cell_wrap_10, 2>& psdus,
                 const wlanVHTConfig& cfg, const coder::array<double, 2>& scramblerInit,
                 const wlan::internal::ChainRows& into)
{
    double cpLength = 0.0, gain = 0.0;
    // Without data this returns before the modulation, so nothing is written to into and the
    // caller learns it from the false.
    if (!vhtDataGrid(ctx, psdus, cfg, scramblerInit, cpLength, gain)) return false;
    wlan::internal::modulateScaled(ctx.plans, ctx.scratch.fftGrid, cpLength, gain, into);
    return true;
}

void wlanVHTData(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 2>& psdus,
                 const wlanVHTConfig& cfg, const coder::array<double, 2>& scramblerInit,
                 coder::array<creal_T, 2>& y)
{
    // The lambda runs the context overload with everything captured by reference; y is filled
    // inside it.
    wlan::internal::withEngineContext(
        inst, [&](wlan::internal::DataFieldContext& ctx) { wlanVHTData(ctx, psdus, cfg, scramblerInit, y); });
}

bool wlanVHTData(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 2>& psdus, const wlanVHTConfig& cfg,
                 const coder::array<double, 2>& scramblerInit, const wlan::internal::ChainRows& into)
{
    // Carries the result out of the lambda, whose own return value is not used. It starts as
    // false, the answer for nothing written.
    bool written = false;
    wlan::internal::withEngineContext(inst, [&](wlan::internal::DataFieldContext& ctx) {
        written = wlanVHTData(ctx, psdus, cfg, scramblerInit, into);
    });
    return written;
}

}  // namespace ZD
