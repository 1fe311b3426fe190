#include "baseband/tx/fields_he/sig_b_he.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/parameters/sigb_coding_he.h"
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/crc8_sig.h"
#include "baseband/fec/bcc/interleaver_he.h"
#include "baseband/tx/data/constellation_map_he.h"
#include "baseband/tx/fields_he/he_field_checks.h"
#include "baseband/tx/fields_he/pre_he_sig_symbols.h"
#include "baseband/tx/fields_he/pre_he_tones.h"
#include "baseband/tx/fields_he/sig_b_content_bits_he.h"

namespace ZD::wlan::internal {

namespace {

struct SigBInfo {
    double rate = 0.0;
    double nbpscs = 0.0;
    double ncbps = 0.0;
    double ndbps = 0.0;
    bool dcm = false;
    bool compression = false;
    int channels = 1;
    int symbols = 0;
    coder::array<double, 2> users[2];
    bool centre26[2] = {false, false};
};

void codingInfo(const wlanHEMUConfig& cfg, SigBInfo& info)
{
    coder::array<double, 2> usersPerCC;
    double nsd, nss, numCC, numSymbols;
    info.rate = heSIGBCodingInfo(&cfg, usersPerCC, info.users[0], info.users[1], info.centre26, info.nbpscs,
                                 info.ncbps, nsd, info.ndbps, nss, info.dcm, info.compression, numCC, numSymbols);
    info.channels = static_cast<int>(numCC);
    info.symbols = static_cast<int>(numSymbols);
}

// Appends bits and their CRC-4 and six tail zeros.
void appendBlock(const std::vector<double>& content, std::vector<signed char>& stream)
{
    coder::array<double, 1> bits;
    bits.set_size(static_cast<int>(content.size()));
    for (std::size_t i = 0; i < content.size(); ++i) bits[static_cast<int>(i)] = content[i];
    signed char crc[8];
    wlanCRCGenerate(bits, crc);
    for (double b : content) stream.push_back(static_cast<signed char>(b));
    for (int i = 0; i < 4; ++i) stream.push_back(crc[i]);
    for (int i = 0; i < 6; ++i) stream.push_back(0);
}

// The 21 bits of user u (0-based).
void userField(const wlanHEMUConfig& cfg, int u, std::vector<double>& out)
{
    if (u < 0 || u >= cfg.User.numel()) throw std::invalid_argument("HE-SIG-B: user " + std::to_string(u + 1));
    const wlanHEMUUser& user = cfg.User[u];
    const int r = static_cast<int>(user.RUNumber);
    if (r < 1 || r > cfg.RU.numel()) throw std::invalid_argument("HE-SIG-B: RU number " + std::to_string(r));
    const wlanHEMURU& ru = cfg.RU[r - 1];
    coder::array<double, 1> streams;
    streams.set_size(ru.UserNumbers.numel());
    for (int i = 0; i < ru.UserNumbers.numel(); ++i) {
        const int v = static_cast<int>(ru.UserNumbers[i]);
        if (v < 1 || v > cfg.User.numel()) throw std::invalid_argument("HE-SIG-B: user " + std::to_string(v));
        streams[i] = checkedStreamCount(cfg.User[v - 1].NumSpaceTimeStreams, "HE-SIG-B");
    }
    double streamBits[4];
    heSpatialConfigurationBits(streams, streamBits);
    const bool beamformed = config::equals(ru.SpatialMapping, "Custom") && ru.Beamforming;
    coder::array<double, 1> bits;
    heSIGBUserFieldBits(user.STAID, streamBits, beamformed, user.MCS, user.DCM ? 1.0 : 0.0,
                        config::equals(user.ChannelCoding, "LDPC"), ru.UserNumbers.numel() > 1, bits);
    out.assign(bits.data(), bits.data() + bits.size(0));
}

int contentBits(const wlanHEMUConfig& cfg, const SigBInfo& info, coder::array<signed char, 2>& bits, int used[2])
{
    const double bandwidth = cbwStr2Num(cfg.ChannelBandwidth);
    const int length = static_cast<int>(info.ndbps) * info.symbols;
    bits.set_size(length, info.channels);
    for (int c = 0; c < info.channels; ++c) {
        std::vector<signed char> stream;
        if (!info.compression) {
            coder::array<double, 2> codes;
            codes.set_size(1, 0);
            std::vector<double> list;
            for (int i = c; i < cfg.AllocationIndex.numel(); i += 2) list.push_back(cfg.AllocationIndex[i]);
            codes.set_size(1, static_cast<int>(list.size()));
            for (std::size_t i = 0; i < list.size(); ++i) codes[static_cast<int>(i)] = list[i];
            coder::array<double, 1> common;
            heSIGBCommonBlockBits(codes, info.centre26[c], bandwidth, common);
            appendBlock(std::vector<double>(common.data(), common.data() + common.size(0)), stream);
        }
        const coder::array<double, 2>& users = info.users[c];
        for (int i = 0; i < users.numel(); i += 2) {
            std::vector<double> block;
            userField(cfg, static_cast<int>(users[i]) - 1, block);
            if (i + 1 < users.numel()) {
                std::vector<double> second;
                userField(cfg, static_cast<int>(users[i + 1]) - 1, second);
                block.insert(block.end(), second.begin(), second.end());
            }
            appendBlock(block, stream);
        }
        if (static_cast<int>(stream.size()) > length) {
            throw std::logic_error("HE-SIG-B: " + std::to_string(stream.size()) + " bits in " +
                                   std::to_string(info.symbols) + " symbols");
        }
        used[c] = static_cast<int>(stream.size());
        for (int i = 0; i < length; ++i) bits.at(i, c) = i < used[c] ? stream[static_cast<std::size_t>(i)] : 0;
    }
    return info.symbols;
}

}  // namespace

int heSIGBContentChannelBits(const wlanHEMUConfig& cfg, coder::array<signed char, 2>& bits, int used[2])
{
    SigBInfo info;
    codingInfo(cfg, info);
    used[0] = used[1] = 0;
    return contentBits(cfg, info, bits, used);
}

void heSIGB(coder::internal::fft::fftw::FftPlanState& plans, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    SigBInfo info;
    codingInfo(cfg, info);
    coder::array<signed char, 2> bits;
    int used[2] = {0, 0};
    contentBits(cfg, info, bits, used);

    coder::array<signed char, 2> coded;
    wlanBCCEncode(bits, info.rate, coded);
    const int ncbps = static_cast<int>(info.ncbps);
    coder::array<signed char, 1> serial;
    serial.set_size(coded.numel());
    for (int i = 0; i < coded.numel(); ++i) serial[i] = coded[i];
    coder::array<signed char, 1> interleaved;
    b_heBCCInterleave(serial, info.nbpscs, info.ncbps, info.dcm, interleaved);
    coder::array<signed char, 3> blocks;
    blocks.set_size(ncbps, info.symbols, info.channels);
    for (int i = 0; i < interleaved.numel(); ++i) blocks[i] = interleaved[i];
    coder::array<creal_T, 3> points;
    b_heConstellationMap(blocks, info.nbpscs, info.dcm, points);
    if (points.size(0) != kPreHESigTones) {
        throw std::logic_error("HE-SIG-B: " + std::to_string(points.size(0)) + " points per symbol");
    }

    const int subchannels = preHESubchannels(cbwStr2Num(cfg.ChannelBandwidth));
    const int n = 64 * subchannels;
    coder::array<double, 2> pilots;
    nonHTPilots(info.symbols, 4, pilots);
    coder::array<creal_T, 2> grid;
    grid.set_size(n, info.symbols);
    for (auto& v : grid) v = creal_T{0.0, 0.0};
    for (int s = 0; s < info.symbols; ++s) {
        for (int j = 0; j < subchannels; ++j) {
            const int channel = info.channels == 1 ? 0 : j % 2;
            creal_T values[kPreHESigTones];
            for (int k = 0; k < kPreHESigTones; ++k) values[k] = points.at(k, s, channel);
            placePreHESigSymbol(grid, s, j, values, pilots);
        }
    }
    modulatePreHESigGrid(plans, grid, cfg, y);
}

}  // namespace ZD::wlan::internal
