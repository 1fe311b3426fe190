/*
 * Turns one user's PSDU bits into constellation points, one array of tones x symbols x streams.
 * Bits pass through working arrays of the shared context: scrambled, encoded and parsed into
 * streams, then interleaved for BCC or cut into subblocks on large RUs, and mapped. A local
 * mapping function serves the whole RU and each subblock alike, and leaves its result in one
 * buffer that the next call overwrites. Because these arrays belong to the context, two users must
 * not be processed on the same context at the same time.
 */
#include "baseband/tx/data_eht/eht_sts_per_user.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>

#include "baseband/fec/bcc/interleaver_he.h"
#include "baseband/tx/data/constellation_map_he.h"
#include "baseband/tx/data/data_field_common.h"
#include "baseband/tx/data_eht/scramble_eht.h"
#include "baseband/tx/data_eht/segment_parse_eht.h"
#include "baseband/tx/data_he_eht/bcc_ru_limit.h"
#include "baseband/tx/data_he_eht/user_coding_he_eht.h"

namespace ZD::wlan::internal {

namespace {

// RUs of this many tones or more are divided over 80 MHz subblocks.
constexpr double kSubblockTones = 1480.0;

// The points of the first half of every column [rows x columns] repeated
// below the column negated, those of the second half repeated as they are.
void duplicateForDup(const coder::array<creal_T, 3>& x, coder::array<creal_T, 3>& out)
{
    // With rows a b c d the output column is a b c d -a -b c d. An odd row count puts the middle
    // point into the second half, so it is repeated without negation. A column of fewer than two
    // rows has no halves and is copied unchanged, not doubled.
    const int rows = x.size(0);
    const int columns = x.size(1) * x.size(2);
    const int half = rows / 2;
    out.set_size(rows < 2 ? rows : 2 * rows, x.size(1), x.size(2));
    const int outRows = out.size(0);
    for (int c = 0; c < columns; ++c) {
        const creal_T* in = x.data() + static_cast<long long>(c) * rows;
        creal_T* o = out.data() + static_cast<long long>(c) * outRows;
        std::copy(in, in + rows, o);
        if (rows < 2) continue;
        for (int k = 0; k < half; ++k) o[rows + k] = creal_T{-in[k].re, -in[k].im};
        std::copy(in + half, in + rows, o + rows + half);
    }
}

}  // namespace

void ehtSTSPerUser(HeEhtDataContext& ctx, const coder::array<signed char, 1>& psduBits, double scramblerInit,
                   const coder::array<signed char, 1>& padBits, coder::array<double, 2>& ruSizes,
                   const EhtCodingParameters& user, coder::array<creal_T, 3>& sts)
{
    DataFieldScratch& w = ctx.data.scratch;
    HeEhtDataScratch& e = ctx.scratch;
    const HeEhtUserCoding coding = userCoding(user);
    // The state is checked before the scratch arrays are written, so a refused value leaves them
    // as they were.
    const std::uint16_t state = ehtScramblerState(scramblerInit);
    const int symbols = static_cast<int>(user.NumDataSymbols);
    const int streams = static_cast<int>(user.NumSpatialStreams);

    // SERVICE field, PSDU and pre-FEC PHY pad bits, scrambled.
    serviceAndPsduBits(psduBits, 16 + psduBits.size(0) + static_cast<int>(user.NumPHYPadBits), w.dataBits);
    w.scrambled.set_size(w.dataBits.size(0));
    // The sequence lies in the context's scratch, so a later call on the same context with the
    // same state does not generate it again.
    ehtScrambleBits(std::span<const signed char>(w.dataBits.data(), w.dataBits.numel()), state, e.scramblerSequence,
                    std::span<signed char>(w.scrambled.data(), w.scrambled.numel()));

    coder::array<signed char, 2>& pad = e.padBits;
    pad.set_size(padBits.numel(), 1);
    std::copy(padBits.begin(), padBits.end(), pad.begin());
    coder::array<signed char, 2> oneStream;
    // The result is held by reference and read until the mapping below, so the storage behind it
    // must not be overwritten before then.
    const coder::array<signed char, 2>& parsed = encodePadAndParse(ctx.data, coding, pad, oneStream);

    // The halving comes before the total, so the subblock decision, the BCC limit and the tone
    // mapping all see the half that carries distinct points. A single part of 1992 tones becomes
    // 996 and needs no subblocks. The caller's array is changed, so passing it again in DUP mode
    // halves it a second time.
    if (user.EHTDUPMode) {
        for (double& size : ruSizes) size *= 0.5;
    }
    double total = 0.0;
    for (double size : ruSizes) total += size;
    const bool subblocks = total >= kSubblockTones;
    if (coding.bcc) requireBCCRUSize("EHT", total);
    // The parser also fills the subblock RU sizes and the bits per symbol and stream of each
    // subblock, which the joining loop reads. Smaller RUs skip it and leave those lists as an
    // earlier call left them.
    const int count = subblocks ? static_cast<int>(ehtSegmentParseBits(parsed, user.CodedBitsPerSymbol,
                                                                      user.BitsPerSubcarrier, ruSizes, user.DCM,
                                                                      e.subblocks, e.subblockRuSizes, e.blockSizes,
                                                                      e.extraFlags, e.fullPositions,
                                                                      e.otherPositions, e.subblockBits))
                                : 1;
    // BCC is refused above for RUs that need subblocks, so the interleaver works on the whole RU
    // as one block.
    if (coding.bcc) {
        c_heBCCInterleave(w.heInterleaver, parsed, total, user.BitsPerSubcarrier, user.CodedBitsPerSymbol / streams,
                          user.DCM, user.CodedBitsLastSymbol, w.interleaved);
    }
    const coder::array<signed char, 2>& single = coding.bcc ? w.interleaved : parsed;
    requireWholeSymbols(single.numel(), psduBits.size(0), coding, "EHT");

    // A subblock's [N_l x NSYM x NSS] bits mapped and LDPC tone-mapped into
    // e.subblockPoints.
    // The bits are read where they lie, seen as the cube.
    const auto mapSubblock = [&](const coder::array<signed char, 2>& bits, double ruSize) {
        const long long rows = symbols > 0 ? bits.size(0) / symbols : 0;
        // The division above drops a remainder, and this product exposes it: 100 bits of one
        // stream over 3 symbols give 33 rows, and 99 differs from 100. It also catches a stream
        // count that differs from the columns of the bits.
        if (std::max(rows, 0LL) * std::max(symbols, 0) * std::max(streams, 0) != bits.numel()) {
            throw std::invalid_argument("EHT subblock of " + std::to_string(bits.numel()) +
                                        " bits is no whole number of " + std::to_string(symbols) + " symbols of " +
                                        std::to_string(streams) + " streams");
        }
        coder::array<signed char, 3> cube;
        // The cube is a view on the same memory and holds no copy, so the bits must outlive it. No
        // reordering is needed because the symbols of a stream already follow one another within
        // its column.
        cube.set(const_cast<signed char*>(bits.data()), rows, symbols, streams);
        if (coding.bcc) {
            b_heConstellationMap(cube, user.BitsPerSubcarrier, user.DCM, e.subblockPoints);
        } else {
            mapToneMappedPoints(ehtLdpcToneMap(e.toneMap, ruSize, user.DCM), ruSize, cube, user.BitsPerSubcarrier,
                                user.DCM, e.subblockPoints, e.subblockMapped);
        }
    };
    // The pointer selects the source of the final step, so an RU without subblocks goes there
    // directly from the mapping buffer.
    coder::array<creal_T, 3>* joined = &e.subblockPoints;
    if (!subblocks) {
        mapSubblock(single, total);
    } else {
        // The subblocks' points stacked along the subcarriers in subblock order.
        const double bitsPerPoint = user.DCM ? user.BitsPerSubcarrier / 2.0 : user.BitsPerSubcarrier;
        // The bit counts are per symbol and stream, so the sum is the column length of the joined
        // points. With 1 bit per subcarrier and DCM a point takes 0.5 bit, and 490 bits give 980
        // points.
        int all = 0;
        for (int l = 0; l < count; ++l) all += static_cast<int>(e.subblockBits[l] / bitsPerPoint);
        w.joined.set_size(all, symbols, streams);
        int rows = 0;
        for (int l = 0; l < count; ++l) {
            mapSubblock(e.subblocks[l].f1, e.subblockRuSizes[l]);
            const int n = e.subblockPoints.size(0);
            // The check stands before the copy, since a longer subblock would run into the next
            // column or past the end of the array.
            if (rows + n > all) {
                throw std::invalid_argument("EHT subblock " + std::to_string(l + 1) + " of " + std::to_string(n) +
                                            " points overruns the RU's " + std::to_string(all) + " data tones");
            }
            // Each subblock takes a slice of every column. For two subblocks of 980 points the
            // second one fills rows 980 to 1959 of each column of 1960. The copy must finish
            // before the next subblock is mapped into the same buffer.
            for (int c = 0; c < symbols * streams; ++c) {
                const creal_T* in = e.subblockPoints.data() + static_cast<long long>(c) * n;
                std::copy(in, in + n, w.joined.data() + static_cast<long long>(c) * all + rows);
            }
            rows += n;
        }
        // Too few points would leave the end of every column without a value from this user.
        if (rows != all) {
            throw std::invalid_argument("EHT subblocks give " + std::to_string(rows) + " points of the RU's " +
                                        std::to_string(all) + " data tones");
        }
        joined = &w.joined;
    }
    if (user.EHTDUPMode) {
        duplicateForDup(*joined, sts);
    } else {
        takePoints(*joined, sts);
    }
}

void ehtSTSPerUser(ZuvevuriruZedudored* inst, const coder::array<signed char, 1>& psduBits, double scramblerInit,
                   const coder::array<signed char, 1>& padBits, coder::array<double, 2>& ruSizes,
                   const EhtCodingParameters& user, coder::array<creal_T, 3>& sts)
{
    // The context is built from the engine for this call only; the halving of the RU sizes in DUP
    // mode reaches the caller here too.
    HeEhtDataContext ctx = ehtDataContext(inst);
    ehtSTSPerUser(ctx, psduBits, scramblerInit, padBits, ruSizes, user, sts);
}

}  // namespace ZD::wlan::internal
