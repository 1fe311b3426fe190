// The steps the HE and EHT per-user chains share between scrambling and the
// constellation: BCC (one encoder, six zero tail bits behind the scrambled
// bits) or LDPC encoding, post-FEC padding of the last mSTBC symbols, and
// stream parsing; the checked LDPC tone mapping; and the check that the coded
// bits fill the symbols.
#pragma once

#include "baseband/config/parameters/coding_parameters_eht.h"
#include "baseband/config/parameters/coding_parameters_he.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/data/data_field_context.h"

namespace ZD::wlan::internal {

// The values of a user's coding record that the chains read.
struct HeEhtUserCoding {
    bool bcc = false;
    bool dcm = false;
    bool ldpcExtraSymbol = false;
    double numSymbols = 0.0;
    double numSymbolsInit = 0.0;
    double mSTBC = 1.0;
    double rate = 0.0;
    double nbpscs = 0.0;
    double ncbps = 0.0;
    double ndbps = 0.0;
    double nss = 0.0;
    double ncbpsShort = 0.0;
    double ncbpsLast = 0.0;
    double ncbpsLastInit = 0.0;
    double ndbpsLastInit = 0.0;
    double paddingFactorInit = 0.0;
    double phyPadBits = 0.0;
};

// HE: BCC for exactly "BCC", LDPC for exactly "LDPC"; any other text is
// refused with std::invalid_argument naming it.
HeEhtUserCoding userCoding(const HeCodingParameters& record);
// EHT: BCC when the coding list is non-empty and every entry is BCC.
HeEhtUserCoding userCoding(const EhtCodingParameters& record);

// Encodes the scrambled bits of ctx.scratch.scrambled, appends the pad bits
// [NPAD,post-FEC x mSTBC] to the last mSTBC symbols and deals the result to
// the streams, [NSYM NCBPSS x NSS]: ctx.scratch.parsed, or with one stream
// (where the dealing moves nothing) the coded bits padded where they lie in
// ctx.scratch.ldpcCoded, seen through `oneStream`.
const coder::array<signed char, 2>& encodePadAndParse(DataFieldContext& ctx, const HeEhtUserCoding& coding,
                                                      const coder::array<signed char, 2>& padBits,
                                                      coder::array<signed char, 2>& oneStream);

// The LDPC tone mapping positions of the RU last mapped, built again only
// when the format's rule, the RU size or DCM changes.
struct LdpcToneMap {
    enum class Rule { None, HE, EHT };
    Rule rule = Rule::None;
    double ruSize = 0.0;
    bool dcm = false;
    coder::array<double, 1> positions;
};

// The positions of the HE or EHT rule for an RU of `ruSize` tones.
const coder::array<double, 1>& heLdpcToneMap(LdpcToneMap& kept, double ruSize, bool dcm);
const coder::array<double, 1>& ehtLdpcToneMap(LdpcToneMap& kept, double ruSize, bool dcm);

// LDPC tone mapping of the points of an RU (or of one segment or subblock)
// of `ruSize` tones: point k of every column moves to row map[k] - 1.
// Refused with std::invalid_argument naming the RU unless the map gives one
// position per point. `work` takes the points' old order.
void applyCheckedToneMapping(const coder::array<double, 1>& map, double ruSize, coder::array<creal_T, 3>& points,
                             coder::array<creal_T, 3>& work);
// The points of an RU's bits [d1 x symbols x streams] as b_heConstellationMap
// maps them, then LDPC tone-mapped as applyCheckedToneMapping maps them and
// refused as it refuses; without DCM mapped and placed in one pass. `work`
// takes points on the way.
void mapToneMappedPoints(const coder::array<double, 1>& map, double ruSize, const coder::array<signed char, 3>& bits,
                         double nbpscs, bool dcm, coder::array<creal_T, 3>& points, coder::array<creal_T, 3>& work);


// sts takes the points of `points` without copying them when it owns its
// memory (the two arrays are exchanged, so each keeps a buffer for the next
// call); a view of a caller's memory gets a copy.
void takePoints(coder::array<creal_T, 3>& points, coder::array<creal_T, 3>& sts);

// Refused with std::invalid_argument unless `bits` fill NSYM symbols of NCBPS
// bits; `format` and the PSDU's bit count name the case.
void requireWholeSymbols(long long bits, int psduBits, const HeEhtUserCoding& coding, const char* format);

}  // namespace ZD::wlan::internal
