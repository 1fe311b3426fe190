#include "baseband/tx/data_he/he_sts_per_user.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "baseband/fec/bcc/interleaver_he.h"
#include "baseband/tx/data/constellation_map_he.h"
#include "baseband/tx/data/data_field_common.h"
#include "baseband/tx/data/scramble.h"
#include "baseband/tx/data/segment_parse.h"
#include "baseband/tx/data/stbc_encode.h"
#include "baseband/tx/data_he_eht/user_coding_he_eht.h"

namespace ZD::wlan::internal {

namespace {

constexpr double kTwoBy996 = 1992.0;

// One column: the bits of its 7-bit value, most significant first; seven
// columns: one state bit each.
ScramblerState heScramblerState(const coder::array<unsigned char, 2>& init)
{
    const int columns = init.size(1);
    if (init.size(0) != 7 || (columns != 1 && columns != 7)) {
        throw std::invalid_argument("HE scrambler initialisation of " + std::to_string(init.size(0)) + " x " +
                                    std::to_string(columns) + " is neither one 7-bit value nor seven bits");
    }
    ScramblerState state{};
    if (columns == 1) {
        int value = 0;
        for (int r = 0; r < 7; ++r) value = value * 2 + init[r];
        for (int k = 0; k < 7; ++k) state[k] = ((value >> (6 - k)) & 1) != 0;
    } else {
        for (int k = 0; k < 7; ++k) {
            int value = 0;
            for (int r = 0; r < 7; ++r) value = value * 2 + init.at(r, k);
            state[k] = value != 0;
        }
    }
    return state;
}

}  // namespace

void heSTSPerUser(DataFieldContext& ctx, const coder::array<signed char, 1>& psduBits,
                  const coder::array<unsigned char, 2>& scramblerInit, const coder::array<signed char, 2>& padBits,
                  double ruSize, const HeCodingParameters& user, LdpcToneMap& toneMap, coder::array<creal_T, 3>& sts)
{
    DataFieldScratch& w = ctx.scratch;
    const HeEhtUserCoding coding = userCoding(user);
    const bool bcc = coding.bcc;
    const int segments = ruSize == kTwoBy996 ? 2 : 1;
    if (bcc && segments == 2) {
        throw std::invalid_argument("BCC on the RU of " + describeValue(ruSize) +
                                    " tones: its two 80 MHz segments are LDPC-coded only");
    }
    const ScramblerState state = heScramblerState(scramblerInit);
    const int symbols = static_cast<int>(user.NumDataSymbols);
    const int streams = static_cast<int>(user.NumSpatialStreams);

    // SERVICE field, PSDU and pre-FEC PHY pad bits, scrambled.
    serviceAndPsduBits(psduBits, 16 + psduBits.size(0) + static_cast<int>(user.NumPHYPadBits), w.dataBits);
    w.scrambled.set_size(w.dataBits.size(0));
    scrambleBits(std::span<const signed char>(w.dataBits.data(), w.dataBits.numel()), state,
                 std::span<signed char>(w.scrambled.data(), w.scrambled.numel()));

    coder::array<signed char, 2> oneStream;
    const coder::array<signed char, 2>& parsed = encodePadAndParse(ctx, coding, padBits, oneStream);
    // One or two segments, interleaved with BCC; one segment is the parsed
    // bits themselves, seen as [bits x streams x 1].
    coder::array<signed char, 3> oneSegment;
    coder::array<signed char, 3>* bits = &w.segments;
    if (segments == 2) {
        segmentParseBitsCore(parsed, user.CodedBitsPerSymbol, user.BitsPerSubcarrier, w.segments);
    } else {
        oneSegment.set(const_cast<signed char*>(parsed.data()), parsed.size(0), parsed.size(1), 1);
        bits = &oneSegment;
    }
    if (bcc) {
        heBCCInterleave(w.heInterleaver, *bits, ruSize, user.BitsPerSubcarrier, user.CodedBitsPerSymbol / streams,
                        user.DCM, user.CodedBitsLastSymbol, w.interleavedSegments);
        bits = &w.interleavedSegments;
    }
    // NSYM symbols of NCBPS bits (with DCM BPSK on the larger RUs counting the
    // zero bit the interleaver adds to each symbol), as [bits per symbol x NSYM
    // x NSS * segments]: each stream's and segment's bits are already one
    // symbol after another.
    requireWholeSymbols(bits->numel(), psduBits.size(0), coding, "HE");
    const int columns = streams * segments;
    bits->set_size(static_cast<int>(user.CodedBitsPerSymbol) / columns, symbols, columns);

    if (bcc) {
        b_heConstellationMap(*bits, user.BitsPerSubcarrier, user.DCM, w.points);
    } else {
        mapToneMappedPoints(heLdpcToneMap(toneMap, ruSize, user.DCM), ruSize, *bits, user.BitsPerSubcarrier, user.DCM,
                            w.points, w.joined);
    }
    coder::array<creal_T, 3>* joined = &w.points;
    if (segments == 2) {
        const int nsdSeg = w.points.size(0);
        w.joined.set_size(2 * nsdSeg, symbols, streams);
        joinSegments(std::span<const creal_T>(w.points.data(), w.points.numel()), nsdSeg, symbols * streams,
                     std::span<creal_T>(w.joined.data(), w.joined.numel()));
        joined = &w.joined;
    }
    if (user.STBCFactor == 2.0) {
        wlanSTBCEncode(*joined, 2.0 * streams, sts);
    } else {
        takePoints(*joined, sts);
    }
}

void heSTSPerUser(DataFieldContext& ctx, const coder::array<signed char, 1>& psduBits,
                  const coder::array<unsigned char, 2>& scramblerInit, const coder::array<signed char, 2>& padBits,
                  double ruSize, const HeCodingParameters& user, coder::array<creal_T, 3>& sts)
{
    LdpcToneMap toneMap;
    heSTSPerUser(ctx, psduBits, scramblerInit, padBits, ruSize, user, toneMap, sts);
}

void heSTSPerUser(ZuvevuriruZedudored* inst, const coder::array<signed char, 1>& psduBits,
                  const coder::array<unsigned char, 2>& scramblerInit, const coder::array<signed char, 2>& padBits,
                  double ruSize, const HeCodingParameters& user, coder::array<creal_T, 3>& sts)
{
    withEngineContext(inst, [&](DataFieldContext& ctx) {
        heSTSPerUser(ctx, psduBits, scramblerInit, padBits, ruSize, user, sts);
    });
}

}  // namespace ZD::wlan::internal
