#include "baseband/tx/data_he_eht/user_coding_he_eht.h"

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/ldpc_tone_mapping.h"
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/ldpc/ldpc_he_parameters.h"
#include "baseband/fec/ldpc/ldpc_ppdu_coding.h"
#include "baseband/tx/data/constellation_map_he.h"
#include "baseband/tx/data/data_field_common.h"
#include "baseband/tx/data/post_fec_padding.h"
#include "baseband/tx/data/stream_parse.h"

namespace ZD::wlan::internal {

namespace {

template <typename Record>
HeEhtUserCoding commonCoding(const Record& r)
{
    HeEhtUserCoding c;
    c.dcm = r.DCM;
    c.ldpcExtraSymbol = r.LDPCExtraSymbol;
    c.numSymbols = r.NumDataSymbols;
    c.numSymbolsInit = r.NumDataSymbolsInit;
    c.mSTBC = r.STBCFactor;
    c.rate = r.CodeRate;
    c.nbpscs = r.BitsPerSubcarrier;
    c.ncbps = r.CodedBitsPerSymbol;
    c.ndbps = r.DataBitsPerSymbol;
    c.nss = r.NumSpatialStreams;
    c.ncbpsShort = r.CodedBitsPerShortSymbol;
    c.ncbpsLast = r.CodedBitsLastSymbol;
    c.ncbpsLastInit = r.CodedBitsLastSymbolInit;
    c.ndbpsLastInit = r.DataBitsLastSymbolInit;
    c.paddingFactorInit = r.PaddingFactorInit;
    c.phyPadBits = r.NumPHYPadBits;
    return c;
}

const coder::array<char, 2>& codingText(bool bcc)
{
    static const coder::array<char, 2> bccText = config::makeText("BCC");
    static const coder::array<char, 2> ldpcText = config::makeText("LDPC");
    return bcc ? bccText : ldpcText;
}

}  // namespace

HeEhtUserCoding userCoding(const HeCodingParameters& record)
{
    HeEhtUserCoding c = commonCoding(record);
    c.bcc = isBccCoding(config::view(record.ChannelCoding));
    return c;
}

HeEhtUserCoding userCoding(const EhtCodingParameters& record)
{
    HeEhtUserCoding c = commonCoding(record);
    c.bcc = record.ChannelCoding.numel() > 0;
    for (wlan::type::ChannelCoding coding : record.ChannelCoding) {
        if (coding != wlan::type::ChannelCoding::BCC) c.bcc = false;
    }
    return c;
}

const coder::array<signed char, 2>& encodePadAndParse(DataFieldContext& ctx, const HeEhtUserCoding& c,
                                                      const coder::array<signed char, 2>& padBits,
                                                      coder::array<signed char, 2>& oneStream)
{
    DataFieldScratch& w = ctx.scratch;
    coder::array<signed char, 1>& coded = w.ldpcCoded;
    if (c.bcc) {
        const int length = w.scrambled.size(0);
        w.encoderInput.set_size(length + 6, 1);
        for (int i = 0; i < length; ++i) w.encoderInput[i] = w.scrambled[i];
        for (int i = length; i < length + 6; ++i) w.encoderInput[i] = 0;
        wlanBCCEncode(w.encoderInput, c.rate, w.coded);
        coded.set_size(w.coded.numel());
        for (int i = 0; i < w.coded.numel(); ++i) coded[i] = w.coded[i];
    } else {
        LdpcCodewordLayout& ldpc = w.heLdpcLayout;
        heLDPCParameters(c.numSymbolsInit, c.mSTBC, c.rate, c.ncbps, c.ndbps, c.ncbpsShort, c.ncbpsLastInit,
                         c.ndbpsLastInit, c.paddingFactorInit, c.ldpcExtraSymbol, ldpc);
        wlanLDPCEncode(ctx.ldpc, w.scrambled, ldpc.PayloadBitsPerCodeword, c.rate, ldpc.NumCodewords,
                       ldpc.CodewordLength, ldpc.ShorteningBitsPerCodeword, ldpc.PuncturedBitsPerCodeword,
                       ldpc.RepeatedBitsPerCodeword, ldpc.AvailableBits, coded);
    }
    postFECPadding(coded, padBits, c.numSymbols, c.mSTBC, c.rate, c.ncbps, c.ndbps, codingText(c.bcc));
    if (c.nss == 1.0) {
        oneStream.set(coded.data(), coded.size(0), 1);
        return oneStream;
    }
    wlanStreamParse(coded, c.nss, c.ncbps, c.nbpscs, w.parsed);
    return w.parsed;
}

namespace {

template <typename Build>
const coder::array<double, 1>& keptToneMap(LdpcToneMap& kept, LdpcToneMap::Rule rule, double ruSize, bool dcm,
                                           Build build)
{
    if (kept.rule != rule || std::bit_cast<std::uint64_t>(kept.ruSize) != std::bit_cast<std::uint64_t>(ruSize) ||
        kept.dcm != dcm) {
        kept.rule = LdpcToneMap::Rule::None;
        build(ruSize, dcm, kept.positions);
        kept.rule = rule;
        kept.ruSize = ruSize;
        kept.dcm = dcm;
    }
    return kept.positions;
}

}  // namespace

const coder::array<double, 1>& heLdpcToneMap(LdpcToneMap& kept, double ruSize, bool dcm)
{
    return keptToneMap(kept, LdpcToneMap::Rule::HE, ruSize, dcm, heLDPCToneMappingIndices);
}

const coder::array<double, 1>& ehtLdpcToneMap(LdpcToneMap& kept, double ruSize, bool dcm)
{
    return keptToneMap(kept, LdpcToneMap::Rule::EHT, ruSize, dcm, ehtLDPCToneMappingIndices);
}

namespace {

void checkToneMap(const coder::array<double, 1>& map, double ruSize, int points)
{
    if (map.numel() != points) {
        throw std::invalid_argument("LDPC tone mapping of the RU of " + describeValue(ruSize) + " tones has " +
                                    std::to_string(map.numel()) + " positions for " + std::to_string(points) +
                                    " points");
    }
}

}  // namespace

void applyCheckedToneMapping(const coder::array<double, 1>& map, double ruSize, coder::array<creal_T, 3>& points,
                             coder::array<creal_T, 3>& work)
{
    checkToneMap(map, ruSize, points.size(0));
    std::swap(points, work);
    applyToneMapping(work, map, points);
}

void mapToneMappedPoints(const coder::array<double, 1>& map, double ruSize, const coder::array<signed char, 3>& bits,
                         double nbpscs, bool dcm, coder::array<creal_T, 3>& points, coder::array<creal_T, 3>& work)
{
    if (dcm) {
        b_heConstellationMap(bits, nbpscs, true, points);
        applyCheckedToneMapping(map, ruSize, points, work);
        return;
    }
    const int n = static_cast<int>(nbpscs);
    checkToneMap(map, ruSize, n > 0 ? bits.size(0) / n : 0);
    b_heConstellationMapToneMapped(bits, nbpscs, map, points, work);
}

void takePoints(coder::array<creal_T, 3>& points, coder::array<creal_T, 3>& sts)
{
    if (&points == &sts) return;
    if (sts.is_owner() && points.is_owner()) {
        std::swap(points, sts);
    } else {
        sts = points;
    }
}

void requireWholeSymbols(long long bits, int psduBits, const HeEhtUserCoding& c, const char* format)
{
    const long long symbols = static_cast<long long>(c.numSymbols);
    const long long expected = symbols * static_cast<long long>(c.ncbps);
    if (bits != expected) {
        throw std::invalid_argument(std::string(format) + " PSDU of " + std::to_string(psduBits) +
                                    " bits codes into " + std::to_string(bits) + " bits where " +
                                    std::to_string(symbols) + " symbols take " + std::to_string(expected));
    }
}

}  // namespace ZD::wlan::internal
