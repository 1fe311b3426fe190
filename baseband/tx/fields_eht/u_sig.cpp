/*
 * Builds the two U-SIG symbols in two stages: first 52 content bits for each 80 MHz subblock, then
 * their coding, mapping and modulation. The EHT-SIG coding information has to be worked out first,
 * because U-SIG announces the EHT-SIG symbol count. Each subblock is encoded separately, and its
 * coded bits are repeated on the 20 MHz subchannels inside it. Pilots, the pre-EHT field map and
 * the final gain then apply to the whole channel.
 */
#include "baseband/tx/fields_eht/u_sig.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/crc8_sig.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/fields_eht/eht_field_checks.h"
#include "baseband/tx/fields_eht/pre_eht_field_map.h"
#include "baseband/tx/fields_eht/pre_eht_sig_tones.h"

namespace ZD::wlan::internal {

namespace {

constexpr int kContentBits = 52;

int bandwidthCode(double mhz, double channelization)
{
    if (mhz == 20.0) return 0;
    if (mhz == 40.0) return 1;
    if (mhz == 80.0) return 2;
    if (mhz == 160.0) return 3;
    // Any bandwidth not matched above ends here, where the channelization picks between two codes.
    return channelization == 1.0 ? 4 : 5;
}

int sigMCSCode(double mcs)
{
    if (mcs == 0.0) return 0;
    if (mcs == 1.0) return 1;
    if (mcs == 3.0) return 2;
    if (mcs == 15.0) return 3;
    throw std::invalid_argument("U-SIG: EHT-SIG MCS " + std::to_string(mcs) + " is none of 0, 1, 3 and 15");
}

// Punctured channel information of subblock s: 5 bits, least significant first.
std::array<signed char, 5> puncturingBits(const EHTMUConfig& cfg, double mhz, int subblock)
{
    std::array<signed char, 5> bits{};
    // Without OFDMA the signalled value covers the whole channel, so each subblock gets the same
    // bits; below 80 MHz they stay zero.
    if (!cfg.IsOFDMA) {
        if (mhz >= 80.0) ehtPutCheckedBits(bits, 0, cfg.PuncturedChannelInfo, 5, "U-SIG punctured channel value");
        return bits;
    }
    const int subchannels = std::max(1, static_cast<int>(mhz / 20.0));
    if (cfg.PuncturedSubchannels.numel() < subchannels) {
        throw std::invalid_argument("U-SIG: " + std::to_string(cfg.PuncturedSubchannels.numel()) +
                                    " punctured-subchannel flags for " + std::to_string(subchannels) +
                                    " subchannels");
    }
    for (int i = 0; i < 4; ++i) {
        // The remainder repeats the flags when the channel has fewer than four subchannels: at 40
        // MHz the four bits read flags 0, 1, 0, 1. At 160 MHz subblock 1 reads flags 4 to 7.
        const int flag = (4 * subblock + i) % subchannels;
        // The bit is 1 for a subchannel in use and 0 for a punctured one.
        bits[static_cast<std::size_t>(i)] = cfg.PuncturedSubchannels[flag] ? 0 : 1;
    }
    bits[4] = 1;
    return bits;
}

}  // namespace

void ehtUSIGBits(const EHTMUConfig& cfg, double numEHTSIGSymbols, coder::array<signed char, 2>& bits)
{
    const double mhz = cbwStr2Num(cfg.ChannelBandwidth);
    // One subblock up to 80 MHz, then one per 80 MHz: 2 at 160 MHz and 4 at 320 MHz.
    const int subblocks = mhz > 80.0 ? static_cast<int>(mhz / 80.0) : 1;
    const int mcsCode = sigMCSCode(cfg.EHTSIGMCS);
    const int ppduType = static_cast<int>(cfg.compressionMode());
    bits.set_size(kContentBits, subblocks);
    for (int s = 0; s < subblocks; ++s) {
        // Zeroed for each subblock, so bits that are not written below, such as 0 to 2 and 46 to
        // 51, go out as 0.
        std::array<signed char, kContentBits> b{};
        const int bw = bandwidthCode(mhz, cfg.Channelization);
        // Least significant bit first: 160 MHz has code 3 and gives 1, 1, 0 in bits 3 to 5.
        for (int i = 0; i < 3; ++i) b[static_cast<std::size_t>(3 + i)] = static_cast<signed char>((bw >> i) & 1);
        b[6] = cfg.UplinkIndication ? 1 : 0;
        ehtPutCheckedBits(b, 7, cfg.BSSColor, 6, "U-SIG BSS colour");
        for (int i = 13; i < 26; ++i) b[static_cast<std::size_t>(i)] = 1;
        b[26] = static_cast<signed char>(ppduType & 1);
        b[27] = static_cast<signed char>((ppduType >> 1) & 1);
        b[28] = 1;
        const std::array<signed char, 5> punctured = puncturingBits(cfg, mhz, s);
        std::copy(punctured.begin(), punctured.end(), b.begin() + 29);
        b[34] = 1;
        b[35] = static_cast<signed char>(mcsCode & 1);
        b[36] = static_cast<signed char>((mcsCode >> 1) & 1);
        // The count is sent minus one, so five bits cover 1 to 32 symbols; 32 is sent as 31.
        ehtPutCheckedBits(b, 37, numEHTSIGSymbols - 1.0, 5, "U-SIG EHT-SIG symbol count minus 1");
        signed char crc[8];
        // The CRC must be taken after bits 0 to 41 are final; a field changed later would no
        // longer match it. Only its first four bits are sent. The six zeros after them return the
        // convolutional encoder to its zero state.
        wlanCRCGenerate(b.data(), crc);
        for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(42 + i)] = crc[i];
        for (int i = 0; i < kContentBits; ++i) bits.at(i, s) = b[static_cast<std::size_t>(i)];
    }
}

void ehtUSIG(coder::internal::fft::fftw::FftPlanState& plans, const EHTMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    EhtSigCodingInfo info;
    coder::array<cell_wrap_7, 2> userLists;
    ehtSIGCodingInfoLocal(cfg, info, userLists);
    coder::array<signed char, 2> content;
    ehtUSIGBits(cfg, info.NumEHTSIGSymbols, content);
    const int subblocks = content.size(1);

    PreEHTSigTones tones;
    preEHTSigTones(cfg.ChannelBandwidth, tones);
    const int n = tones.fftLength;
    // At 160 MHz there are 8 x 52 = 416 data tones, so each of the two subblocks has 208, or four
    // subchannels of 52.
    const int perSubblock = tones.dataBins.numel() / subblocks;
    coder::array<creal_T, 2> grid;
    grid.set_size(n, 2);
    for (int i = 0; i < grid.numel(); ++i) grid[i] = {0.0, 0.0};

    coder::array<signed char, 1> info1;
    coder::array<signed char, 1> coded;
    info1.set_size(kContentBits);
    for (int s = 0; s < subblocks; ++s) {
        for (int i = 0; i < kContentBits; ++i) info1[i] = content.at(i, s);
        wlanBCCEncode(info1, coded);
        for (int j = 0; j < perSubblock; ++j) {
            // Restarts at each subchannel, which puts the same 52 coded bits on all subchannels of
            // the subblock.
            const int p = j % kContentBits;
            const int row = tones.dataRow(s * perSubblock + j);
            for (int sym = 0; sym < 2; ++sym) {
                // Rate 1/2 coding makes 104 bits, the first 52 for symbol 0 and the rest for
                // symbol 1. Within a symbol, neighbouring tones read bits 13 apart: p = 0, 1, 2, 3
                // take 0, 13, 26, 39 and p = 5 takes 14, so adjacent coded bits land four tones
                // apart.
                const int bit = coded[kContentBits * sym + 13 * (p % 4) + p / 4];
                // BPSK on the real axis: bit 0 becomes -1 and bit 1 becomes +1.
                grid.at(row, sym) = {2.0 * bit - 1.0, 0.0};
            }
        }
    }
    constexpr std::array<double, 4> kPilots = {1.0, 1.0, 1.0, -1.0};
    for (int i = 0; i < tones.pilotBins.numel(); ++i) {
        for (int sym = 0; sym < 2; ++sym) {
            // The remainder restarts the pattern on each subchannel, which relies on the pilot
            // rows being in ascending order with four per subchannel.
            grid.at(tones.pilotRow(i), sym) = {kPilots[static_cast<std::size_t>(i % 4)], 0.0};
        }
    }
    coder::array<creal_T, 3> mapped;
    // 52 data and 4 pilot tones are filled per subchannel, hence 56. Punctured subchannels are
    // filled in the grid too and are dealt with by the field map.
    const double gain = ehtPreEHTFieldMap(grid, 56.0 * tones.subchannels, cfg, mapped);
    c_wlanOFDMModulate(plans, mapped, tones.cpLength, y);
    for (int i = 0; i < y.numel(); ++i) y[i] = {y[i].re * gain, y[i].im * gain};
}

}  // namespace ZD::wlan::internal
