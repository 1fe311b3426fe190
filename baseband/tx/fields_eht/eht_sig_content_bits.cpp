#include "baseband/tx/fields_eht/eht_sig_content_bits.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/coding_parameters_eht.h"
#include "baseband/config/parameters/timing_eht.h"
#include "baseband/fec/bcc/crc8_sig.h"
#include "baseband/tx/fields_eht/eht_field_checks.h"

namespace ZD::wlan::internal {

namespace {

using Bits = std::vector<signed char>;

void put(Bits& bits, double value, int width, const char* what)
{
    const std::size_t first = bits.size();
    bits.resize(first + static_cast<std::size_t>(width));
    ehtPutCheckedBits(bits, static_cast<int>(first), value, width, what);
}

// Appends the CRC (first four bits of the CRC-8 over the block) and the tail.
void closeBlock(Bits& bits, std::size_t blockStart)
{
    coder::array<signed char, 1> block;
    block.set_size(static_cast<int>(bits.size() - blockStart));
    for (int i = 0; i < block.numel(); ++i) block[i] = bits[blockStart + static_cast<std::size_t>(i)];
    signed char crc[8];
    wlanCRCGenerate(block, crc);
    bits.insert(bits.end(), crc, crc + 4);
    bits.insert(bits.end(), 6, 0);
}

// Spatial Reuse, GI+LTF Size and Number Of EHT-LTF Symbols.
void leadingSubfields(const EHTMUConfig& cfg, Bits& bits)
{
    // The configuration holds no spatial reuse value; the subfield carries 0.
    put(bits, 0.0, 4, "EHT-SIG spatial reuse");
    put(bits, ehtSIGGuardLTFCode(cfg.GuardInterval, cfg.EHTLTFType), 2, "EHT-SIG GI+LTF size");
    const double ltfs = ehtLTFSymbolsForStreams(cfg.maxSpaceTimeStreamsPerRU()) + cfg.NumExtraLTFSymbols;
    put(bits, ehtSIGLTFSymbolsCode(ltfs), 3, "EHT-SIG EHT-LTF symbols");
}

// LDPC Extra Symbol Segment, Pre-FEC Padding Factor and PE Disambiguity.
void dataFieldSubfields(const EHTMUConfig& cfg, const EhtSigCodingInfo& info, Bits& bits)
{
    const EHTDataSymbols data = ehtDataSymbols(cfg, nullptr);
    bits.push_back(data.ldpcExtraSymbol ? 1 : 0);
    const int a = static_cast<int>(data.paddingFactor);
    put(bits, a == 4 ? 0.0 : a, 2, "EHT-SIG pre-FEC padding factor");

    coder::array<double, 1> padding;
    padding.set_size(cfg.User.numel());
    for (int u = 0; u < cfg.User.numel(); ++u) padding[u] = cfg.User[u].NominalPacketPadding;
    EhtTimingParameters t;
    ehtTimingRelatedConstants(cfg.ChannelBandwidth, cfg.GuardInterval, cfg.EHTLTFType, data.paddingFactor, padding,
                              data.numSymbols, t);
    const double ltfs = ehtLTFSymbolsForStreams(cfg.maxSpaceTimeStreamsPerRU()) + cfg.NumExtraLTFSymbols;
    const double txTime = t.DurationLSTF + t.DurationLLTF + t.DurationLSIG + t.DurationRLSIG + t.DurationUSIG +
                          info.NumEHTSIGSymbols * t.DurationEHTSIGSymbol + t.DurationEHTSTF +
                          ltfs * t.DurationEHTLTFSymbol + data.numSymbols * t.SymbolDuration +
                          t.DurationPacketExtension;
    const double x = (txTime * 0.001 - 20.0) * 0.25;
    const double d = std::round((std::ceil(x) - x) * 4000.0);
    bits.push_back(t.SymbolDuration <= d + t.DurationPacketExtension ? 1 : 0);
}

const b_wlanEHTRU& ruOfUser(const EHTMUConfig& cfg, int user)
{
    const double number = cfg.User[user].RUNumber;
    if (!(number >= 1.0 && number <= cfg.RU.numel())) {
        throw std::invalid_argument("EHT-SIG: user " + std::to_string(user + 1) + " names RU " +
                                    std::to_string(number) + " of " + std::to_string(cfg.RU.numel()));
    }
    return cfg.RU[static_cast<int>(number) - 1];
}

unsigned char beamformedOf(const b_wlanEHTRU& ru)
{
    return ru.SpatialMapping == 3 && ru.Beamforming ? 1 : 0;
}

// The user field of user u (0-based) appended to `bits`.
void appendUserField(const EHTMUConfig& cfg, int u, Bits& bits)
{
    const b_wlanEHTRU& ru = ruOfUser(cfg, u);
    coder::array<double, 1> streams;
    streams.set_size(ru.UserNumbers.numel());
    for (int i = 0; i < ru.UserNumbers.numel(); ++i) {
        const int user = static_cast<int>(ru.UserNumbers[i]) - 1;
        if (user < 0 || user >= cfg.User.numel()) {
            throw std::invalid_argument("EHT-SIG: RU lists user " + std::to_string(user + 1));
        }
        streams[i] = cfg.User[user].NumSpaceTimeStreams;
    }
    double spatial[6];
    ehtSpatialConfigurationBits(streams, spatial);
    coder::array<double, 1> field;
    const b_wlanEHTUser& user = cfg.User[u];
    buildEHTSIGUserField(user.STAID, user.MCS, spatial, beamformedOf(ru),
                         user.ChannelCoding == wlan::type::ChannelCoding::LDPC ? 1 : 0,
                         ru.UserNumbers.numel() > 1 ? 1 : 0, field);
    for (int i = 0; i < field.numel(); ++i) bits.push_back(static_cast<signed char>(field[i]));
}

void appendUserBlocks(const EHTMUConfig& cfg, const std::vector<int>& users, std::size_t first, Bits& bits)
{
    for (std::size_t i = first; i < users.size(); i += 2) {
        const std::size_t start = bits.size();
        appendUserField(cfg, users[i], bits);
        if (i + 1 < users.size()) appendUserField(cfg, users[i + 1], bits);
        closeBlock(bits, start);
    }
}

}  // namespace

int ehtSIGGuardLTFCode(double guardInterval, double ltfType)
{
    if (ltfType == 2.0 && guardInterval == 0.8) return 0;
    if (ltfType == 2.0 && guardInterval == 1.6) return 1;
    if (ltfType == 4.0 && guardInterval == 0.8) return 2;
    if (ltfType == 4.0 && guardInterval == 3.2) return 3;
    throw std::invalid_argument("EHT-SIG: " + std::to_string(ltfType) + "x EHT-LTF with a " +
                                std::to_string(guardInterval) + " us guard interval cannot be signalled");
}

int ehtSIGLTFSymbolsCode(double numLTFSymbols)
{
    if (numLTFSymbols == 1.0) return 0;
    if (numLTFSymbols == 2.0) return 1;
    if (numLTFSymbols == 4.0) return 2;
    if (numLTFSymbols == 6.0) return 3;
    if (numLTFSymbols == 8.0) return 4;
    throw std::invalid_argument("EHT-SIG: " + std::to_string(numLTFSymbols) +
                                " EHT-LTF symbols (1, 2, 4, 6 or 8 signalled)");
}

int ehtLTFSymbolsForStreams(double numStreams)
{
    constexpr int kSymbols[8] = {1, 2, 4, 4, 6, 6, 8, 8};
    return kSymbols[ehtCheckedStreams(numStreams, "EHT-SIG") - 1];
}

void ehtSpatialConfigurationBits(const coder::array<double, 1>& streams, double bits[6])
{
    const int n = streams.numel();
    const double m1 = n > 0 ? streams[0] : 1.0;
    auto rest = [&](std::initializer_list<double> want) {
        if (static_cast<int>(want.size()) != n - 1) return false;
        int i = 1;
        for (double w : want) {
            if (streams[i++] != w) return false;
        }
        return true;
    };
    auto allOnes = [&] {
        for (int i = 1; i < n; ++i) {
            if (streams[i] != 1.0) return false;
        }
        return true;
    };
    double v = m1 - 1.0;
    if (n == 2) {
        v = rest({1}) ? m1 - 1 : rest({2}) ? m1 + 2 : rest({3}) ? m1 + 4 : 9.0;
    } else if (n == 3) {
        v = rest({1, 1}) ? m1 - 1 : rest({2, 1}) ? m1 + 2 : rest({3, 1}) ? m1 + 4 : rest({2, 2}) ? m1 + 8 : m1 + 10;
    } else if (n == 4) {
        v = rest({1, 1, 1})   ? m1 - 1
            : rest({2, 1, 1}) ? m1 + 2
            : rest({3, 1, 1}) ? m1 + 4
            : rest({2, 2, 1}) ? m1 + 8
                              : m1 + 18;
    } else if (n == 5) {
        v = allOnes() ? m1 - 1 : rest({2, 1, 1, 1}) ? m1 + 2 : m1 + 8;
    } else if (n == 6) {
        v = allOnes() ? m1 - 1 : m1 + 2;
    }
    const int value = ehtCheckedSubfield(v, 6, "EHT-SIG spatial configuration");
    for (int i = 0; i < 6; ++i) bits[i] = (value >> i) & 1;
}

void buildEHTSIGUserField(double staID, double mcs, const double spatialBits[6], unsigned char beamformed,
                          unsigned char coding, unsigned char muMIMO, coder::array<double, 1>& field)
{
    Bits bits;
    put(bits, std::trunc(staID), 11, "EHT-SIG STA-ID");
    put(bits, mcs, 4, "EHT-SIG user MCS");
    if (muMIMO != 0) {
        bits.push_back(static_cast<signed char>(coding));
        for (int i = 0; i < 6; ++i) bits.push_back(static_cast<signed char>(spatialBits[i]));
    } else {
        bits.push_back(1);
        for (int i = 0; i < 4; ++i) bits.push_back(static_cast<signed char>(spatialBits[i]));
        bits.push_back(static_cast<signed char>(beamformed));
        bits.push_back(static_cast<signed char>(coding));
    }
    field.set_size(static_cast<int>(bits.size()));
    for (int i = 0; i < field.numel(); ++i) field[i] = bits[static_cast<std::size_t>(i)];
}

void buildEHTSIGCommonField(const EHTMUConfig& cfg, const EhtSigCodingInfo& info, coder::array<signed char, 3>& common)
{
    const int channels = static_cast<int>(info.NumContentChannels);
    const int subblocks = info.IsNDP ? 1 : static_cast<int>(info.NumSubblocks);
    std::vector<Bits> fields(static_cast<std::size_t>(channels * subblocks));
    if (info.IsNDP) {
        Bits& b = fields[0];
        leadingSubfields(cfg, b);
        put(b, ehtCheckedStreams(cfg.User[0].NumSpaceTimeStreams, "EHT-SIG NDP") - 1.0, 4, "EHT-SIG NDP streams");
        b.push_back(cfg.RU.numel() > 0 ? beamformedOf(cfg.RU[0]) : 0);
        b.push_back(1);
        b.push_back(1);
        closeBlock(b, 0);
    } else if (info.CompressionMode != 0.0) {
        Bits b;
        leadingSubfields(cfg, b);
        dataFieldSubfields(cfg, info, b);
        b.insert(b.end(), 4, 1);
        put(b, cfg.User.numel() - 1.0, 3, "EHT-SIG non-OFDMA users minus 1");
        std::fill(fields.begin(), fields.end(), b);
    } else {
        Bits shared;
        leadingSubfields(cfg, shared);
        dataFieldSubfields(cfg, info, shared);
        shared.insert(shared.end(), 4, 1);
        const int columns = cfg.AllocationIndex.size(1);
        if (cfg.AllocationIndex.size(0) < subblocks) {
            throw std::invalid_argument("EHT-SIG: " + std::to_string(cfg.AllocationIndex.size(0)) +
                                        " allocation rows for " + std::to_string(subblocks) + " subblocks");
        }
        for (int s = 0; s < subblocks; ++s) {
            for (int c = 0; c < channels; ++c) {
                Bits& b = fields[static_cast<std::size_t>(c + channels * s)];
                b = shared;
                for (int col = c; col < std::min(4, columns); col += 2) {
                    put(b, cfg.AllocationIndex.at(s, col), 9, "EHT-SIG RU allocation");
                }
                closeBlock(b, 0);
                if (columns > 4) {
                    const std::size_t start = b.size();
                    for (int col = 4 + c; col < columns; col += 2) {
                        put(b, cfg.AllocationIndex.at(s, col), 9, "EHT-SIG RU allocation");
                    }
                    closeBlock(b, start);
                }
            }
        }
    }
    const int length = static_cast<int>(fields[0].size());
    common.set_size(length, channels, subblocks);
    for (int s = 0; s < subblocks; ++s) {
        for (int c = 0; c < channels; ++c) {
            const Bits& b = fields[static_cast<std::size_t>(c + channels * s)];
            for (int i = 0; i < length; ++i) common.at(i, c, s) = b[static_cast<std::size_t>(i)];
        }
    }
}

void buildEHTSIGCommonField(const c_wlanEHTMUConfig& cfg, const EhtSigCodingInfo& info,
                            coder::array<signed char, 3>& common)
{
    buildEHTSIGCommonField(static_cast<const EHTMUConfig&>(cfg), info, common);
}

void buildEHTSIGCommonField(const d_wlanEHTMUConfig& cfg, const EhtSigCodingInfo& info,
                            coder::array<signed char, 3>& common)
{
    buildEHTSIGCommonField(static_cast<const EHTMUConfig&>(cfg), info, common);
}

void ehtSIGContentChannelBits(const EHTMUConfig& cfg, const EhtSigCodingInfo& info,
                              const coder::array<cell_wrap_7, 2>& userLists, coder::array<signed char, 3>& bits)
{
    const double mcs = info.EHTSIGMCS;
    if (mcs != 0.0 && mcs != 1.0 && mcs != 3.0 && mcs != 15.0) {
        throw std::invalid_argument("EHT-SIG: MCS " + std::to_string(mcs) + " is none of 0, 1, 3 and 15");
    }
    coder::array<signed char, 3> common;
    buildEHTSIGCommonField(cfg, info, common);
    if (info.IsNDP) {
        if (std::fmod(2.0 * common.size(0), info.CodedBitsPerSymbol) != 0.0) {
            throw std::invalid_argument("EHT-SIG: the NDP's " + std::to_string(2 * common.size(0)) +
                                        " coded bits do not fill symbols of " +
                                        std::to_string(info.CodedBitsPerSymbol) + " at MCS " + std::to_string(mcs));
        }
        bits = common;
        return;
    }
    const int channels = common.size(1);
    const int subblocks = common.size(2);
    const int length = static_cast<int>(info.DataBitsPerSymbol * info.NumEHTSIGSymbols);
    bits.set_size(length, channels, subblocks);
    for (int i = 0; i < bits.numel(); ++i) bits[i] = 0;
    for (int s = 0; s < subblocks; ++s) {
        for (int c = 0; c < channels; ++c) {
            std::vector<int> users;
            const cell_wrap_7& list = userLists.at(s, c);
            for (int i = 0; i < list.f1.numel(); ++i) users.push_back(static_cast<int>(list.f1[i]) - 1);
            Bits b;
            for (int i = 0; i < common.size(0); ++i) b.push_back(common.at(i, c, s));
            if (info.CompressionMode != 0.0) {
                if (users.empty()) throw std::invalid_argument("EHT-SIG: a non-OFDMA content channel without a user");
                appendUserField(cfg, users[0], b);
                closeBlock(b, 0);
                appendUserBlocks(cfg, users, 1, b);
            } else {
                appendUserBlocks(cfg, users, 0, b);
            }
            if (static_cast<int>(b.size()) > length) {
                throw std::logic_error("EHT-SIG: content channel of " + std::to_string(b.size()) +
                                       " bits exceeds its symbols' " + std::to_string(length));
            }
            for (std::size_t i = 0; i < b.size(); ++i) bits.at(static_cast<int>(i), c, s) = b[i];
        }
    }
}

}  // namespace ZD::wlan::internal
