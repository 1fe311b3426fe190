#include "baseband/tx/fields/vht_sig_a.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "baseband/config/parameters/cyclic_shifts.h"
#include "baseband/tx/fields/sig_field_coding.h"

namespace ZD {

namespace {

constexpr int kInfoBits = wlan::internal::KeptSigField::kInfoBits;
constexpr int kMaxMUUsers = 4;

double bandwidthCode(const coder::array<char, 2>& cbw)
{
    if (config::equals(cbw, "CBW20")) return 0.0;
    if (config::equals(cbw, "CBW40")) return 1.0;
    if (config::equals(cbw, "CBW80")) return 2.0;
    return 3.0;
}

// The coding text of user u: its own entry, or the single text of all users.
const coder::array<char, 2>& codingOf(const wlanVHTConfig& cfg, int u)
{
    const int n = cfg.ChannelCoding.numel();
    if (n == 0) throw std::invalid_argument("VHT-SIG-A: no channel coding given");
    return cfg.ChannelCoding[n == 1 ? 0 : u].f1;
}

double entryOf(const coder::array<double, 2>& row, int u)
{
    const int n = row.numel();
    return n == 0 ? std::nan("") : row[n == 1 ? 0 : u];
}

// The user of each MU position 0..3 (-1 where none); refuses more than four
// users, positions outside 0..3 and two users on one position.
std::array<int, kMaxMUUsers> usersByPosition(const wlanVHTConfig& cfg, int users)
{
    if (users > kMaxMUUsers) {
        throw std::invalid_argument("VHT-SIG-A: " + std::to_string(users) + " MU users, at most 4");
    }
    if (cfg.UserPositions.numel() < users) {
        throw std::invalid_argument("VHT-SIG-A: " + std::to_string(cfg.UserPositions.numel()) + " user positions for " +
                                    std::to_string(users) + " users");
    }
    std::array<int, kMaxMUUsers> byPosition = {-1, -1, -1, -1};
    for (int u = 0; u < users; ++u) {
        const double p = cfg.UserPositions[u];
        if (!(p >= 0.0 && p <= 3.0) || p != std::floor(p)) {
            throw std::invalid_argument("VHT-SIG-A: user position " + std::to_string(p) + " is outside 0 to 3");
        }
        int& slot = byPosition[static_cast<std::size_t>(p)];
        if (slot >= 0) {
            throw std::invalid_argument("VHT-SIG-A: user position " + std::to_string(p) + " is taken twice");
        }
        slot = u;
    }
    return byPosition;
}

}  // namespace

void wlanVHTSIGA(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg, coder::array<creal_T, 2>& y)
{
    wlan::internal::SigFieldScratch scratch;
    wlanVHTSIGA(plans, cfg, scratch, y);
}

void wlanVHTSIGA(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                 wlan::internal::SigFieldScratch& scratch, coder::array<creal_T, 2>& y)
{
    y = keptVHTSIGA(plans, cfg, scratch, y);
}

const coder::array<creal_T, 2>& keptVHTSIGA(coder::internal::fft::fftw::FftPlanState& plans, const wlanVHTConfig& cfg,
                                            wlan::internal::SigFieldScratch& scratch, coder::array<creal_T, 2>& built)
{
    double txTime = 0.0;
    double ldpcExtraSymbol = 0.0;
    const double numDataSymbols = cfg.validateMCSLengthTxTime(scratch.padBits, scratch.psduLength, txTime, ldpcExtraSymbol);

    const bool su = cfg.NumUsers == 1.0;
    std::array<signed char, kInfoBits> bits{};
    signed char* a1 = bits.data();
    signed char* a2 = bits.data() + 24;
    wlan::internal::putBits(bits, 0, bandwidthCode(cfg.ChannelBandwidth), 2);
    a1[2] = 1;
    wlan::internal::putBits(bits, 4, cfg.GroupID, 6);
    a1[23] = 1;
    const bool shortGI = !config::equals(cfg.GuardInterval, "Long");
    a2[0] = shortGI ? 1 : 0;
    a2[1] =
        (shortGI && std::isfinite(numDataSymbols) && numDataSymbols != 0.0 && std::fmod(numDataSymbols, 10.0) == 9.0)
            ? 1
            : 0;
    a2[9] = 1;
    if (su) {
        a1[3] = cfg.STBC ? 1 : 0;
        wlan::internal::putBits(bits, 10, entryOf(cfg.NumSpaceTimeStreams, 0) - 1.0, 3);
        wlan::internal::putBits(bits, 13, cfg.PartialAID, 9);
        const bool bcc = config::equals(codingOf(cfg, 0), "BCC");
        a2[2] = bcc ? 0 : 1;
        a2[3] = bcc ? 0 : (ldpcExtraSymbol != 0.0 ? 1 : 0);
        wlan::internal::putBits(bits, 24 + 4, entryOf(cfg.MCS, 0), 4);
        a2[8] = (config::equals(cfg.SpatialMapping, "Custom") && cfg.Beamforming) ? 1 : 0;
    } else {
        const int users = cfg.NumUsers >= 0.0 ? static_cast<int>(cfg.NumUsers) : 0;
        const std::array<int, kMaxMUUsers> byPosition = usersByPosition(cfg, users);
        for (int p = 0; p < kMaxMUUsers; ++p) {
            const int u = byPosition[static_cast<std::size_t>(p)];
            if (u >= 0) wlan::internal::putBits(bits, 10 + 3 * p, entryOf(cfg.NumSpaceTimeStreams, u), 3);
            const signed char ldpc = u < 0 || config::equals(codingOf(cfg, u), "LDPC") ? 1 : 0;
            a2[p == 0 ? 2 : 3 + p] = ldpc;
        }
        a2[3] = ldpcExtraSymbol != 0.0 ? 1 : 0;
        a2[7] = 1;
        a2[8] = 1;
    }

    wlan::internal::LegacySigGeometry own;
    const wlan::internal::LegacySigGeometry& g = wlan::internal::legacySigGeometry(cfg.ChannelBandwidth, own);
    const int chains = wlan::internal::transmitChains(cfg.NumTransmitAntennas);
    coder::array<double, 1>& shifts = scratch.shifts;
    wlan::internal::getCyclicShiftSamples(20.0 * g.numSubchannels, chains, cfg.PreVHTCyclicShifts, shifts);
    const std::string_view bandwidth = config::view(cfg.ChannelBandwidth);
    if (!scratch.vhtSigA.matches(bits, bandwidth, chains, shifts)) {
        wlan::internal::keptTwoSymbolSigField(scratch.vhtSigA, plans, bits, false, g, bandwidth, chains, shifts, scratch,
                                              built);
    }
    return scratch.vhtSigA.field();
}

}  // namespace ZD
