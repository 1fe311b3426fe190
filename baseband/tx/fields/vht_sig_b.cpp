#include "baseband/tx/fields/vht_sig_b.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/parameters/training_sequences.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/interleaver_bcc.h"
#include "baseband/tx/data/segment_parse.h"
#include "baseband/tx/fields/sig_field_coding.h"
#include "baseband/tx/fields/stream_field.h"

namespace ZD {

namespace {

constexpr int kTailBits = 6;
constexpr int kMaxUserBits = 29;

// The fixed bits of a user without data (a null data packet), first bit first.
constexpr std::array<signed char, 20> kNDP20 = {0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
constexpr std::array<signed char, 21> kNDP40 = {1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1};
constexpr std::array<signed char, 23> kNDP80 = {0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0};

enum class SigBWidth { Cbw20, Cbw40, Cbw80, Cbw160 };

SigBWidth widthOf(const coder::array<char, 2>& cbw)
{
    if (config::equals(cbw, "CBW20")) return SigBWidth::Cbw20;
    if (config::equals(cbw, "CBW40")) return SigBWidth::Cbw40;
    if (config::equals(cbw, "CBW80")) return SigBWidth::Cbw80;
    return SigBWidth::Cbw160;
}

// One user's VHT-SIG-B bits with their tail; returns the bit count (26, 27 or 29).
int userBits(SigBWidth width, bool singleUser, double apepLength, double mcs,
             std::array<signed char, kMaxUserBits>& bits)
{
    bits.fill(0);
    const int total = width == SigBWidth::Cbw20 ? 26 : width == SigBWidth::Cbw40 ? 27 : 29;
    if (apepLength == 0.0) {
        auto copy = [&](const auto& pattern) {
            for (std::size_t i = 0; i < pattern.size(); ++i) bits[i] = pattern[i];
        };
        if (width == SigBWidth::Cbw20)
            copy(kNDP20);
        else if (width == SigBWidth::Cbw40)
            copy(kNDP40);
        else
            copy(kNDP80);
        return total;
    }
    const double length = std::ceil(apepLength * 0.25);
    const int lengthBits = total - kTailBits - (singleUser ? (width == SigBWidth::Cbw20 ? 3 : 2) : 4);
    wlan::internal::putBits(bits, 0, length, lengthBits);
    if (singleUser) {
        for (int i = lengthBits; i < total - kTailBits; ++i) bits[static_cast<std::size_t>(i)] = 1;
    } else {
        wlan::internal::putBits(bits, lengthBits, mcs, 4);
    }
    return total;
}

// User u's entry of a per-user row that holds one value for all users or one per user.
double userEntry(const coder::array<double, 2>& row, int u, std::string_view what)
{
    const int n = row.numel();
    if (n == 1) return row[0];
    if (u >= n) {
        throw std::invalid_argument("VHT-SIG-B: " + std::to_string(n) + " " + std::string(what) + " values for user " +
                                    std::to_string(u + 1));
    }
    return row[u];
}

}  // namespace

// One user's data-subcarrier symbols: its bits repeated over the bandwidth,
// encoded, parsed into 80 MHz segments at 160 MHz, interleaved per segment,
// BPSK mapped and joined again, lower segment first.
static void buildVHTSIGBSymbols(const coder::array<char, 2>& bandwidth, double numUsers, double apepLength, double mcs,
                                wlan::internal::StreamFieldScratch& scratch)
{
    const SigBWidth width = widthOf(bandwidth);
    std::array<signed char, kMaxUserBits> bits{};
    const int count = userBits(width, numUsers == 1.0, apepLength, mcs, bits);
    const int copies = width == SigBWidth::Cbw20 ? 1 : width == SigBWidth::Cbw40 ? 2 : 4;
    const int blocks = width == SigBWidth::Cbw160 ? 2 : 1;
    const int blockLength = copies * count + (copies == 4 ? 1 : 0);
    coder::array<signed char, 1>& repeated = scratch.repeated;
    repeated.set_size(blockLength * blocks);
    for (int b = 0; b < blocks; ++b) {
        for (int c = 0; c < copies; ++c) {
            for (int i = 0; i < count; ++i)
                repeated[b * blockLength + c * count + i] = bits[static_cast<std::size_t>(i)];
        }
        if (copies == 4) repeated[b * blockLength + copies * count] = 0;
    }
    coder::array<signed char, 1>& coded = scratch.coded;
    wlanBCCEncode(repeated, coded);

    const int segments = width == SigBWidth::Cbw160 ? 2 : 1;
    const int perSegment = coded.size(0) / segments;
    coder::array<signed char, 3>& parsed = scratch.parsed;
    if (segments == 2) {
        wlan::internal::segmentParseBitsCore(coded, static_cast<double>(coded.size(0)), parsed);
    } else {
        parsed.set_size(perSegment, 1, 1);
        for (int i = 0; i < perSegment; ++i) parsed[i] = coded[i];
    }
    coder::array<signed char, 3>& interleaved = scratch.interleaved;
    wlanBCCInterleave(scratch.interleaverPositions, parsed, perSegment, bandwidth, interleaved);

    coder::array<creal_T, 4>& points = scratch.points;
    points.set_size(perSegment, 1, 1, segments);
    for (int i = 0; i < points.numel(); ++i) points[i] = {2.0 * interleaved[i] - 1.0, 0.0};
    coder::array<char, 2>& bandwidthCopy = scratch.bandwidth;
    bandwidthCopy = bandwidth;
    coder::array<creal_T, 4>& joined = scratch.joined;
    wlanSegmentDeparseSymbols(points, bandwidthCopy, joined);
    coder::array<creal_T, 1>& symbols = scratch.symbols;
    symbols.set_size(joined.numel());
    for (int i = 0; i < joined.numel(); ++i) symbols[i] = joined[i];
}

void wlanVHTSIGB(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlan::internal::StreamFieldScratch scratch;
    wlanVHTSIGB(plans, cfg, scratch, y);
}

namespace {

void buildVHTSIGB(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                  wlan::internal::StreamFieldScratch& scratch, coder::array<creal_T, 2>& y)
{
    const int streams = wlan::internal::vhtStreamTotal(cfg, "VHT-SIG-B");
    const int users = cfg.NumUsers >= 1.0 ? static_cast<int>(cfg.NumUsers) : 0;
    if (users < 1 || cfg.NumSpaceTimeStreams.numel() < users) {
        throw std::invalid_argument("VHT-SIG-B: " + std::to_string(cfg.NumUsers) + " users for " +
                                    std::to_string(cfg.NumSpaceTimeStreams.numel()) + " stream counts");
    }
    const coder::array<double, 1>& bins = scratch.bins;
    const coder::array<double, 1>& dataPositions = scratch.dataPositions;
    const coder::array<double, 1>& pilotPositions = scratch.pilotPositions;
    double sampleRate = 0.0, cpLength = 0.0, subchannels = 0.0, tones = 0.0;
    const double n = wlan::internal::b_vhtOFDMInfo(cfg.ChannelBandwidth, scratch.active, scratch.bins,
                                                   scratch.binsCopy, scratch.dataPositions, scratch.pilotPositions,
                                                   sampleRate, cpLength, subchannels, tones);
    const int rows = static_cast<int>(n);

    // The first column of the VHT-LTF mapping matrix weights each stream's data
    // tones; the pilot tones take its first row, as in the VHT-LTF pilots.
    coder::array<creal_T, 2>& p = scratch.p;
    wlan::internal::mappingMatrix(streams, p);
    coder::array<double, 3>& pilots = scratch.pilots;
    wlan::internal::vhtPilots(cfg.ChannelBandwidth, streams, pilots);
    coder::array<creal_T, 1>& rotation = scratch.rotation;
    wlan::internal::vhtCarrierRotations(subchannels, rotation);

    auto rowOf = [&](const coder::array<double, 1>& positions, int t) {
        return static_cast<int>(bins[static_cast<int>(positions[t]) - 1]) - 1;
    };
    auto put = [&](creal_T* column, int row, creal_T value) {
        const creal_T f = rotation[row];
        column[row] = {value.re * f.re - value.im * f.im, value.re * f.im + value.im * f.re};
    };
    auto weighted = [](creal_T v, creal_T w) { return creal_T{v.re * w.re - v.im * w.im, v.re * w.im + v.im * w.re}; };

    coder::array<creal_T, 3>& grid = scratch.grid;
    grid.set_size(rows, 1, streams);
    for (int i = 0; i < grid.numel(); ++i) grid[i] = {0.0, 0.0};
    const int numPilots = pilotPositions.size(0);
    const coder::array<creal_T, 1>& symbols = scratch.symbols;
    int stream = 0;
    for (int u = 0; u < users; ++u) {
        buildVHTSIGBSymbols(cfg.ChannelBandwidth, cfg.NumUsers, userEntry(cfg.APEPLength, u, "APEP length"),
                            userEntry(cfg.MCS, u, "MCS"), scratch);
        const int userStreams = static_cast<int>(cfg.NumSpaceTimeStreams[u]);
        for (int m = 0; m < userStreams; ++m, ++stream) {
            creal_T* column = grid.data() + static_cast<long long>(stream) * rows;
            const creal_T dataWeight = p[stream];
            const creal_T pilotWeight = p[0];
            for (int t = 0; t < dataPositions.size(0); ++t)
                put(column, rowOf(dataPositions, t), weighted(symbols[t], dataWeight));
            for (int t = 0; t < numPilots; ++t) {
                put(column, rowOf(pilotPositions, t), weighted({pilots[stream * numPilots + t], 0.0}, pilotWeight));
            }
        }
    }

    wlan::internal::finishStreamField(plans, grid, subchannels, cfg.SpatialMapping, cfg.NumTransmitAntennas,
                                      cfg.SpatialMappingMatrix, cpLength, streams * tones, "VHT-SIG-B", scratch.shifts, y);
}

}  // namespace

const coder::array<creal_T, 2>& keptVHTSIGB(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                                            wlan::internal::StreamFieldScratch& scratch)
{
    return scratch.keptSIGB.keptOrBuilt(cfg, wlan::internal::VHTFieldMembers::PerUser, scratch.built,
                                       [&](coder::array<creal_T, 2>& y) { buildVHTSIGB(plans, cfg, scratch, y); });
}

void wlanVHTSIGB(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                 wlan::internal::StreamFieldScratch& scratch, coder::array<creal_T, 2>& y)
{
    y = keptVHTSIGB(plans, cfg, scratch);
}

}  // namespace ZD
