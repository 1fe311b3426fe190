/*
 * Recovers a user's PSDU bits and scrambler seed from equalised HE or EHT data symbols and their
 * channel weights. Both entry points check the sizes, rebuild the coding parameters, put the
 * subcarriers in order, demap them and join segments or subblocks into one column of soft bits per
 * stream. From there they share a tail that deparses the streams, drops post-FEC padding and
 * decodes, after which the entry points descramble the bits and cut out the PSDU. Intermediate
 * arrays live in the instance's work structure and are overwritten by the next recovery, so the
 * instance must not run two recoveries at once. Symbols and weights pass through the same
 * reordering steps, as each weight has to stay with its subcarrier.
 */
#include "baseband/rx/data_he_eht/data_bit_recover_he_eht.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <span>
#include <string>

#include "baseband/config/parameters/ldpc_tone_mapping.h"
#include "baseband/config/parameters/segment_parser_eht.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/fec/bcc/interleaver_he_deinterleave.h"
#include "baseband/fec/ldpc/ldpc_he_parameters.h"
#include "baseband/rx/data/data_bit_decode.h"
#include "baseband/rx/data/data_descramble.h"
#include "baseband/rx/data/segment_deparse.h"
#include "baseband/rx/data/stream_deparse.h"
#include "baseband/rx/data_he_eht/coding_recovery_he_eht.h"
#include "baseband/rx/data_he_eht/constellation_demap_he_eht.h"
#include "baseband/rx/data_he_eht/post_fec_padding_remove.h"
#include "baseband/rx/data_he_eht/scrambler_recovery_eht.h"
#include "baseband/rx/data_he_eht/segment_deparse_eht.h"
#include "baseband/rx/demod/constellation_demap.h"
#include "baseband/rx/demod/data_recovery_options.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/tx/data/scramble.h"

namespace {

using ZD::LdpcCodewordLayout;
using ZD::wlanHERecoveryConfig;
using ZD::wlanEHTRecoveryConfig;
using ZD::wlanStreamDeparse;
namespace wlan = ZD::wlan;
using ZD::wlan::internal::parseOptionalInputs;
using ZD::wlan::internal::decodeLdpcValues;
using ZD::wlan::internal::postFecBlockLength;
using ZD::wlan::internal::removePostFecPadding;
using ZD::wlan::internal::decodeBccEncoders;
using ZD::wlan::internal::BccDecodeWork;
using ZD::wlan::internal::heRecoverCodingParameters;
using ZD::wlan::internal::b_heRecoverCodingParameters;
using ZD::wlan::internal::HeRecoveredCoding;
using ZD::wlan::internal::EhtRecoveredCoding;
using ZD::wlan::internal::b_heLDPCToneMappingIndices;
using ZD::wlan::internal::ehtLDPCToneMappingIndices;
using ZD::wlan::internal::heConstellationDemap;
using ZD::wlan::internal::b_heConstellationDemap;
using ZD::wlan::internal::heBCCDeinterleave;
using ZD::wlan::internal::b_heBCCDeinterleave;
using ZD::wlan::internal::segmentDeparseBitsCore;
using ZD::wlan::internal::b_heLDPCParameters;
using ZD::wlan::internal::scramblerInitialState;
using ZD::wlan::internal::scramblerSeed;
using ZD::wlan::internal::ScramblerState;
using ZD::wlan::internal::scrambleBits;
using ZD::wlan::internal::ehtSegmentParserParameters;
using ZD::wlan::internal::EhtSubblockSoftBits;
using ZD::wlan::internal::DcmDemapWorkspace;
using ZD::wlan::internal::HeEhtBitRecoveryWork;
using ZD::wlan::internal::ehtSegmentDeparseBits;
using ZD::wlan::internal::EhtScramblerRegister;
using ZD::wlan::internal::ehtScramblerRegister;
using ZD::wlan::internal::ehtScramblerNumber;
using ZD::wlan::internal::ehtDescramble;

[[noreturn]] void refuse(const std::string& reason)
{
    throw std::invalid_argument("HE/EHT data recovery: " + reason);
}

// The decoder options of the receive parameters; the texts are the work's.
struct DecoderOptions {
    // References into the work structure, so these options must not outlive it or be used across
    // another recovery.
    ZD::coder::array<char, 2>& method;
    ZD::coder::array<char, 2>& termination;
    double minSumParameter = 1.0;
    double maxIterations = 0.0;
    bool hard = false;
};

DecoderOptions decoderOptions(HeEhtBitRecoveryWork& w, const ZD::coder::array<char, 2>& ldpcMethod, double scaling,
                              double offset, double maxIterations, bool earlyTermination, const char* decision)
{
    DecoderOptions o{w.ldpcMethod, w.ldpcTermination};
    // The parser also reports equaliser, tracking and further settings; they land in these locals
    // and are dropped, as the symbols are already equalised.
    char equalizer[4], tracking[5], option[4];
    double s = 0.0, f = 0.0, it = 0.0;
    bool flag = false;
    parseOptionalInputs(ldpcMethod, scaling, offset, maxIterations, earlyTermination, equalizer, tracking, option,
                        o.method, o.termination, s, f, it, o.minSumParameter, flag);
    o.maxIterations = it;
    // The first letter decides, in either case; a null text counts as soft here.
    o.hard = decision != nullptr && (decision[0] == 'h' || decision[0] == 'H');
    return o;
}

int checkedSymbols(double nsym, int available)
{
    // NaN and values below 1 become 0 symbols, and fractions are cut: 7.9 gives 7.
    const double n = nsym >= 1.0 ? std::floor(nsym) : 0.0;
    // Compared as doubles before the cast, so an infinite or huge count is refused and never
    // reaches the conversion to int.
    if (!(n <= available)) {
        refuse(std::to_string(nsym) + " data symbols signalled, " + std::to_string(available) + " received");
    }
    return static_cast<int>(n);
}

void checkStreams(int nss)
{
    if (nss < 1 || nss > 8) refuse(std::to_string(nss) + " spatial streams");
}

// A tone mapping's 1-based positions checked against `rows` and made 0-based
// rows in `at`, before any column changes; false when there are no columns to
// gather.
bool toneRowsOf(int rows, int columns, const ZD::coder::array<double, 1>& map, double ruSize, std::vector<int>& at)
{
    if (map.size(0) != rows) {
        refuse("tone mapping of RU " + std::to_string(ruSize) + " has " + std::to_string(map.size(0)) +
               " positions for " + std::to_string(rows) + " subcarriers");
    }
    // Placed after the length check, so a map of the wrong size is refused even when there is
    // nothing to gather.
    if (columns < 1) return false;
    at.resize(static_cast<std::size_t>(rows));
    for (int k = 0; k < rows; ++k) {
        const double p = map[k];
        // Written as a negated range so that NaN is refused too. Position 1 becomes row 0 and
        // position `rows` becomes the last row.
        if (!(p >= 1.0 && p <= rows)) refuse("tone mapping position " + std::to_string(p));
        at[static_cast<std::size_t>(k)] = static_cast<int>(p) - 1;
    }
    return true;
}

// The rows of every column gathered by the rows of toneRowsOf, `columns`
// columns of `rows` values from `x` on; `column` is scratch.
template <typename T>
void gatherRows(T* x, int rows, int columns, const std::vector<int>& at, ZD::coder::array<T, 1>& column)
{
    // A whole column is gathered in scratch before it is copied back, because writing in place
    // would overwrite rows still to be read. With rows 2, 0, 1 in `at`, the column (a, b, c)
    // becomes (c, a, b).
    column.set_size(rows);
    const int* const from = at.data();
    for (int c = 0; c < columns; ++c) {
        T* col = x + static_cast<long long>(c) * rows;
        T* const to = column.data();
        for (int k = 0; k < rows; ++k) to[k] = col[from[k]];
        std::copy(to, to + rows, col);
    }
}

// The coding values the shared tail reads.
struct TailCoding {
    // The defaults describe BCC without STBC. The LDPC layout pointer must be set whenever bcc is
    // false, since the decoder call dereferences it.
    bool bcc = true;
    double mSTBC = 1.0;
    double rate = 0.0, ncbps = 0.0, ndbps = 0.0, nbpscs = 0.0, ncbpsLast = 0.0, padBits = 0.0;
    LdpcCodewordLayout* ldpc = nullptr;  // the work's, for LDPC
};

// From the per-stream soft bits [L x Nss] to the decoded bits d (SERVICE first).
// The soft bits of every stream, [bits x N_SS], deparsed, freed of the
// post-FEC padding and decoded into d; `perStream` is worked on in place and
// does not keep its values.
void decodeColumns(ZuvevuriruZedudored* instance, ZD::coder::array<float, 2>& perStream, const TailCoding& c,
                   const DecoderOptions& o, HeEhtBitRecoveryWork& w, ZD::coder::array<signed char, 1>& d)
{
    // One stream leaves the deparser as it came.
    ZD::coder::array<float, 2>* column = &perStream;
    // A single stream has nothing to merge and skips the copy, provided both sizes are at least 1;
    // otherwise it goes through the deparser as well.
    if (perStream.size(1) != 1 || !(c.ncbps >= 1.0 && c.nbpscs >= 1.0)) {
        wlanStreamDeparse(perStream, c.ncbps, c.nbpscs, w.deparsed);
        column = &w.deparsed;
    }
    const std::span<float> all(column->data(), static_cast<std::size_t>(column->numel()));
    const double block = postFecBlockLength(c.bcc, c.rate, c.ncbps, c.ndbps);
    // Source and destination are the same span, so the kept bits are packed in place and the
    // returned count limits what the decoder sees. This is why the input does not survive.
    const std::span<float> coded = all.first(removePostFecPadding(all, block, c.mSTBC, c.ncbpsLast, all));
    // Hard bits as signed values: 0 -> +1, 1 -> -1.
    if (o.hard) {
        // The decoders expect the sign convention of soft values, where negative favours 1,
        // whereas the hard demapper delivers 0 and 1.
        for (float& v : coded) v = v > 0.0f ? -1.0f : 1.0f;
    }
    if (c.bcc) {
        ZD::coder::array<float, 2>& encoder = w.bccEncoder;
        // The decoder takes one column per encoder, and there is one encoder here whatever the
        // rate.
        encoder.set_size(static_cast<int>(coded.size()), 1);
        std::copy(coded.begin(), coded.end(), encoder.begin());
        decodeBccEncoders(encoder, c.rate, o.hard, 0, w.bcc, d);
        return;
    }
    // The character arrays need not end in a zero, so their lengths are passed along.
    const std::string_view method(o.method.data(), static_cast<std::size_t>(o.method.numel()));
    const std::string_view termination(o.termination.data(), static_cast<std::size_t>(o.termination.numel()));
    const LdpcCodewordLayout& l = *c.ldpc;
    decodeLdpcValues(instance, coded, l.PayloadBitsPerCodeword, l.CodeRate, l.NumCodewords, l.CodewordLength,
                     l.ShorteningBitsPerCodeword, l.PuncturedBitsPerCodeword, l.RepeatedBitsPerCodeword,
                     {method, o.minSumParameter, o.maxIterations, termination}, d);
}

// Bits 16 .. E - 1 of d, E = |d| - pad - tail; empty when E < 17.
void cutPsdu(const ZD::coder::array<signed char, 1>& d, double padBits, int tail, ZD::coder::array<signed char, 1>& psdu)
{
    // Checked before the cast to an integer; a NaN from the coding recovery ends here.
    if (!(padBits >= 0.0 && padBits < 8.0)) refuse("pad bit count " + std::to_string(padBits));
    // With 1170 decoded bits, 4 pad bits and a 6-bit tail, E is 1160, and dropping the 16 SERVICE
    // bits leaves 1144 bits or 143 octets.
    const long long e = d.numel() - static_cast<long long>(padBits) - tail;
    if (e < 17) {
        psdu.set_size(0);
        return;
    }
    psdu.set_size(static_cast<int>(e - 16));
    std::copy(d.begin() + 16, d.begin() + e, psdu.begin());
}

// The CSI must have the symbols' shape: one weight per subcarrier, symbol and stream.
void checkCsiShape(const ZD::coder::array<float, 3>& csi, const ZD::coder::array<creal32_T, 3>& symbols)
{
    // The dimensions are compared one by one, since equal element counts could still hide swapped
    // symbols and streams.
    for (int d = 0; d < 3; ++d) {
        if (csi.size(d) != symbols.size(d)) {
            refuse("CSI of " + std::to_string(csi.size(0)) + " x " + std::to_string(csi.size(1)) + " x " +
                   std::to_string(csi.size(2)) + " for symbols of " + std::to_string(symbols.size(0)) + " x " +
                   std::to_string(symbols.size(1)) + " x " + std::to_string(symbols.size(2)));
        }
    }
}

// Of every stream only the first `nsym` symbols, then the `segments` equal
// frequency segments apart: [rows x N_SYM x N_SS x segments].
template <typename T>
void splitSegments(const ZD::coder::array<T, 3>& in, int nsym, int segments, ZD::coder::array<T, 4>& out)
{
    // Assumes that the subcarriers divide evenly; the caller checks this first.
    const int nsd = in.size(0), nss = in.size(2), rows = nsd / segments;
    out.set_size(rows, nsym, nss, segments);
    for (int ss = 0; ss < nss; ++ss) {
        for (int n = 0; n < nsym; ++n) {
            for (int g = 0; g < segments; ++g) {
                // The source steps by the received symbol count and the target by nsym, which
                // drops the surplus symbols of each stream. With 1960 subcarriers in two segments,
                // the second one starts at row 980.
                const T* from = in.data() + static_cast<long long>(nsd) * (n + in.size(1) * ss) + g * rows;
                std::copy_n(from, rows, out.data() + static_cast<long long>(rows) * (n + nsym * (ss + nss * g)));
            }
        }
    }
}

// Rows first .. first + rows - 1 of the first `nsym` symbols of every stream.
template <typename T>
void cutSubblock(const ZD::coder::array<T, 3>& in, int first, int rows, int nsym, ZD::coder::array<T, 3>& out)
{
    const int nss = in.size(2);
    out.set_size(rows, nsym, nss);
    // Symbols and streams run as one column index. With nsym = 0 the loop body is not entered, so
    // the division by nsym does not happen.
    for (int col = 0; col < nsym * nss; ++col) {
        const int ss = col / nsym, sym = col % nsym;
        std::copy_n(in.data() + static_cast<long long>(in.size(0)) * (sym + in.size(1) * ss) + first, rows,
                    out.data() + static_cast<long long>(rows) * col);
    }
}

// The CSI of EHT DUP symbols folded like the symbols: a value averaged from
// two subcarriers of CSI c1 and c2 has the weight 4 c1 c2 / (c1 + c2) (its
// noise is the mean of theirs over two), 0 when either is 0.
void foldDuplicateCsi(const ZD::coder::array<float, 3>& csi, ZD::coder::array<float, 3>& out)
{
    // For n = 468, half is 234 and both a and b are 117: rows 0 to 116 pair with 234 to 350, and
    // rows 117 to 233 with 351 to 467. Must split exactly as the symbols are folded.
    const int n = csi.size(0);
    const int half = n / 2, a = (3 * n) / 4 - half, b = n - (3 * n) / 4;
    const int outRows = n < 4 ? 0 : half;
    out.set_size(outRows, csi.size(1), csi.size(2));
    // Equal weights of 1 give 2, the gain of averaging two copies; weights 3 and 1 give 12 / 4 =
    // 3. The test for positive values also keeps 0 / 0 out.
    auto fold = [](float c1, float c2) { return c1 > 0.0f && c2 > 0.0f ? 4.0f * c1 * c2 / (c1 + c2) : 0.0f; };
    for (int col = 0; outRows > 0 && col < csi.size(1) * csi.size(2); ++col) {
        const float* in = csi.data() + static_cast<long long>(n) * col;
        float* o = out.data() + static_cast<long long>(outRows) * col;
        for (int r = 0; r < a; ++r) o[r] = fold(in[r], in[half + r]);
        for (int j = 0; j < b; ++j) o[a + j] = fold(in[a + j], in[(3 * n) / 4 + j]);
    }
}

}  // namespace

// Returns the scrambler seed and leaves the PSDU empty, with a seed of 0, when fewer than 7 bits
// were decoded. The symbols are an in-out argument: after a full run they are cut down to the
// signalled symbol count.
int wlanHEDataBitRecover_mod(ZuvevuriruZedudored* instance, ZD::coder::array<creal32_T, 3>& symbols,
                             const ZD::coder::array<float, 3>& csi, float noiseVar, const wlanHERecoveryConfig& cfg,
                             const ZD::coder::array<char, 2>& ldpcMethod, double scaling, double offset,
                             double maxIterations, bool earlyTermination, const char* decision,
                             ZD::coder::array<signed char, 1>& psdu)
{
    HeEhtBitRecoveryWork& w = rxDemodState(instance).heEhtBits;
    const DecoderOptions o = decoderOptions(w, ldpcMethod, scaling, offset, maxIterations, earlyTermination, decision);
    double txTime = 0.0, pe = 0.0;
    // The validation also yields the symbol count; the transmit time and packet extension values
    // it fills in are not needed here.
    const int nsym = checkedSymbols(cfg.validateConfig(txTime, pe), symbols.size(1));
    const int nss = symbols.size(2);
    checkStreams(nss);
    HeRecoveredCoding k{};
    heRecoverCodingParameters(nsym, cfg.PreFECPaddingFactor, cfg.RUSize, cfg.MCS, nss, cfg.ChannelCoding, cfg.STBC,
                              cfg.DCM, cfg.LDPCExtraSymbol, k);
    const bool bcc = std::string(cfg.ChannelCoding.data(), static_cast<std::size_t>(cfg.ChannelCoding.numel())) == "BCC";
    // Of every stream only the first N_SYM symbols, then the two 80 MHz
    // segments of a 2 x 996 RU apart: [rows x N_SYM x N_SS x segments].
    const int nsd = symbols.size(0);
    const int segments = cfg.RUSize == 1992.0 ? 2 : 1;
    if (nsd % segments != 0) refuse(std::to_string(nsd) + " subcarriers in two segments");
    const int rows = nsd / segments;
    // Must come before the split, which indexes the weights by their own dimensions.
    checkCsiShape(csi, symbols);
    ZD::coder::array<creal32_T, 4>& x = w.symbols;
    ZD::coder::array<float, 4>& weights = w.csi;
    splitSegments(symbols, nsym, segments, x);
    splitSegments(csi, nsym, segments, weights);
    if (!bcc) {
        // The keys start as NaN, which equals nothing, so the first LDPC recovery builds the map.
        // BCC leaves the cached map alone.
        if (!(w.toneMapRUSize == cfg.RUSize && w.toneMapDCM == cfg.DCM)) {
            // Marks the map invalid while it is rebuilt; if the build throws, the next call does
            // not mistake a half-filled map for a finished one.
            w.toneMapRUSize = std::numeric_limits<double>::quiet_NaN();
            b_heLDPCToneMappingIndices(cfg.RUSize, cfg.DCM, w.toneMap);
            w.toneMapRUSize = cfg.RUSize;
            w.toneMapDCM = cfg.DCM;
        }
        const int columns = nsym * nss * segments;
        if (toneRowsOf(rows, columns, w.toneMap, cfg.RUSize, w.toneRows)) {
            // Symbols and weights are gathered by the same rows; otherwise a weight would scale
            // the bits of another subcarrier.
            gatherRows(x.data(), rows, columns, w.toneRows, w.toneColumn);
            gatherRows(weights.data(), rows, columns, w.toneRows, w.csiColumn);
        }
    }
    // Demapped straight into [soft bits per stream x N_SS x segments], the
    // layout of [bits per subcarrier x N_SYM x N_SS x segments] read as one.
    const bool dcm = cfg.DCM != 0.0;
    const int bits = ZD::wlan::internal::checkedBitsPerSubcarrier(k.NumBitsPerSubcarrier);
    // For 234 rows of QPSK without DCM and 10 symbols this is 234 * 2 * 10 = 4680 soft bits per
    // stream.
    const int perStream = ZD::wlan::internal::heDemapRowsOut(rows, bits, dcm) * nsym;
    ZD::coder::array<float, 3>& values = w.softBits;
    values.set_size(perStream, nss, segments);
    // Each symbol of a stream and segment is one column, and consecutive columns land next to each
    // other, so the output already has the stream layout without a reshape.
    ZD::wlan::internal::demapHeEhtColumns(
        rxDemodState(instance).approxLlr, {x.data(), static_cast<std::size_t>(x.numel())},
        {weights.data(), static_cast<std::size_t>(weights.numel())}, rows, nsym * nss * segments,
        bits, dcm, ZD::wlan::internal::isSoftDecision(decision), noiseVar, w.dcm,
        {values.data(), static_cast<std::size_t>(values.numel())});
    if (bcc) {
        // BCC undoes its interleaving on the soft bits, whereas LDPC had its tone mapping undone
        // on the symbols above. The division gives the coded bits per symbol of one stream.
        heBCCDeinterleave(w.interleaver, values, cfg.RUSize, k.NumBitsPerSubcarrier,
                          k.NumCodedBitsPerSymbol / k.NumSpatialStreams, cfg.DCM, k.NumCodedBitsLastSymbol,
                          w.bccOrdered);
        // `values` refers to the work's softBits, so this writes the ordered bits back where the
        // view below will look for them.
        values = w.bccOrdered;
    }
    // One segment: the soft bits seen in place as [bits x N_SS].
    ZD::coder::array<float, 2>* merged = &w.merged;
    if (segments == 2) {
        segmentDeparseBitsCore(values, k.NumCodedBitsPerSymbol, k.NumBitsPerSubcarrier, w.merged);
    } else {
        // The view shares the memory of softBits: that array must not be resized while the view is
        // in use, and the decoding step changes its contents.
        w.mergedView.set(values.data(), values.size(0), nss);
        merged = &w.mergedView;
    }
    TailCoding c;
    c.bcc = bcc;
    c.mSTBC = k.STBCFactor;
    c.rate = k.CodeRate;
    c.ncbps = k.NumCodedBitsPerSymbol;
    c.ndbps = k.NumDataBitsPerSymbol;
    c.nbpscs = k.NumBitsPerSubcarrier;
    c.ncbpsLast = k.NumCodedBitsLastSymbol;
    if (!bcc) {
        // The layout is worked out from the Init values, those before the extra segment, with the
        // extra-segment flag handed over separately.
        b_heLDPCParameters(k.NumSymbolsInit, k.STBCFactor, k.CodeRate, k.NumCodedBitsPerSymbol,
                           k.NumDataBitsPerSymbol, k.NumCodedBitsPerShortSymbol, k.NumCodedBitsLastSymbolInit,
                           k.NumDataBitsLastSymbolInit, k.PreFECPaddingFactorInit, k.LDPCExtraSymbolSegment, w.ldpc);
        c.ldpc = &w.ldpc;
    }
    ZD::coder::array<signed char, 1>& d = w.decoded;
    decodeColumns(instance, *merged, c, o, w, d);
    // The scrambler state is derived from the first 7 decoded bits, so a shorter result cannot be
    // descrambled.
    if (d.numel() < 7) {
        psdu.set_size(0);
        return 0;
    }
    signed char state[7];
    // Has to be read before the descrambling below, which overwrites the same bits in place.
    scramblerInitialState(d.data(), state);
    // A shift register of zeros produces zeros for ever, so descrambling would change nothing and
    // is skipped. Otherwise the additive scrambler undoes itself when run from the same state.
    if (std::any_of(state, state + 7, [](signed char v) { return v != 0; })) {
        ScramblerState reg{};
        for (int i = 0; i < 7; ++i) reg[static_cast<std::size_t>(i)] = state[i] != 0;
        const std::span<signed char> bits(d.data(), static_cast<std::size_t>(d.numel()));
        scrambleBits(bits, reg, bits);
    }
    cutPsdu(d, k.NumPadBits, bcc ? 6 : 0, psdu);
    // The caller's symbols keep their first N_SYM symbols of every stream,
    // moved forward column by column.
    const int received = symbols.size(1);
    // Ascending order is needed because the move is in place: with 12 received and 10 kept
    // symbols, column 12, the first of stream two, moves to column 10. No target lies beyond its
    // source, so no unread column is lost.
    for (int ss = 0; ss < nss; ++ss) {
        for (int sym = 0; sym < nsym; ++sym) {
            const creal32_T* from = symbols.data() + static_cast<long long>(nsd) * (sym + received * ss);
            creal32_T* to = symbols.data() + static_cast<long long>(nsd) * (sym + nsym * ss);
            if (from != to) std::copy_n(from, nsd, to);
        }
    }
    // The new size comes last, since the moves rely on the received layout.
    symbols.set_size(nsd, nsym, nss);
    return scramblerSeed(state);
}

// Works like the HE recovery, with RU combinations, EHT DUP and an 11-bit scrambler added. The
// caller's symbols stay untouched, and the return value is the scrambler number, or 0 with an
// empty PSDU when fewer than 11 bits were decoded.
int wlanEHTDataBitRecover_mod(ZuvevuriruZedudored* instance, const ZD::coder::array<creal32_T, 3>& symbols,
                              const ZD::coder::array<float, 3>& csi, float noiseVar, const wlanEHTRecoveryConfig* cfg,
                              const ZD::coder::array<char, 2>& ldpcMethod, double scaling, double offset,
                              double maxIterations, bool earlyTermination, const char* decision,
                              ZD::coder::array<signed char, 1>& psdu)
{
    HeEhtBitRecoveryWork& w = rxDemodState(instance).heEhtBits;
    const DecoderOptions o = decoderOptions(w, ldpcMethod, scaling, offset, maxIterations, earlyTermination, decision);
    // A coding other than LDPC is handled as BCC from here on.
    const bool ldpc = cfg->ChannelCoding == wlan::type::RecoveredChannelCoding::LDPC;
    const wlan::type::ChannelCoding coding = ldpc ? wlan::type::ChannelCoding::LDPC : wlan::type::ChannelCoding::BCC;
    // MCS 14 and 15 are the EHT rates that use dual-carrier modulation.
    const bool dcm = cfg->MCS == 14.0 || cfg->MCS == 15.0;
    const double dup = cfg->get_EHTDUPMode();
    const int nsym = checkedSymbols(cfg->b_validateConfig(), symbols.size(1));
    const int nss = symbols.size(2);
    checkStreams(nss);
    checkCsiShape(csi, symbols);
    double ruTotal = 0.0;
    for (int i = 0; i < cfg->RUSize.numel(); ++i) ruTotal += cfg->RUSize[i];
    EhtRecoveredCoding k{};
    // Takes the full RU total together with the DUP mode; the sizes are halved only afterwards and
    // only in the work's copy, so the halving is not counted twice.
    b_heRecoverCodingParameters(nsym, cfg->PreFECPaddingFactor, ruTotal, cfg->MCS, nss, coding, dcm,
                                cfg->LDPCExtraSymbol, dup, k);
    // EHT DUP: the upper half repeats the lower with its first quarter negated.
    ZD::coder::array<double, 2>& ruSizes = w.ruSizes;
    ruSizes = cfg->RUSize;
    const int n = symbols.size(0);
    // The symbols as recovered, or folded into w.folded.
    const ZD::coder::array<creal32_T, 3>* from = &symbols;
    const ZD::coder::array<float, 3>* fromCsi = &csi;
    if (dup != 0.0) {
        ZD::coder::array<creal32_T, 3>& x = w.folded;
        from = &x;
        for (double& s : ruSizes) s /= 2.0;
        // A = floor(0.75 N) - N/2 rows of differences, B = N - floor(0.75 N) of sums.
        const int half = n / 2, a = (3 * n) / 4 - half, b = n - (3 * n) / 4;
        const int outRows = n < 4 ? 0 : half;
        x.set_size(outRows, symbols.size(1), nss);
        for (int col = 0; outRows > 0 && col < symbols.size(1) * nss; ++col) {
            const creal32_T* in = symbols.data() + static_cast<long long>(n) * col;
            creal32_T* out = x.data() + static_cast<long long>(outRows) * col;
            // The upper copy arrives as -u, so (u - (-u)) / 2 gives u back and averages the noise
            // of both copies.
            for (int r = 0; r < a; ++r) out[r] = {(in[r].re - in[half + r].re) / 2, (in[r].im - in[half + r].im) / 2};
            for (int j = 0; j < b; ++j) {
                const creal32_T u = in[a + j], v = in[(3 * n) / 4 + j];
                out[a + j] = {(u.re + v.re) / 2, (u.im + v.im) / 2};
            }
        }
        foldDuplicateCsi(csi, w.foldedCsi);
        fromCsi = &w.foldedCsi;
    }
    const ZD::coder::array<creal32_T, 3>& x = *from;
    const ZD::coder::array<float, 3>& weights = *fromCsi;
    double s = 0.0;
    for (double v : ruSizes) s += v;
    // Frequency subblocks: rows per subblock from its coded bits.
    const ZD::coder::array<double, 2>& subSizes = w.segmentLists.segmentSizes;
    const ZD::coder::array<double, 2>& codedBits = w.segmentLists.codedBits;
    int subblocks = 1;
    // 1480 is the total of a 484 and a 996 RU. Smaller totals are one subblock and leave the lists
    // unused; under EHT DUP the halved total is what counts.
    if (s >= 1480.0) {
        subblocks = static_cast<int>(ehtSegmentParserParameters(ruSizes, k.NumBitsPerSubcarrier, dcm, w.segmentLists));
        if (subblocks < 1) refuse("RU sizes of no subblock composition");
    }
    ZD::coder::array<EhtSubblockSoftBits, 2>& soft = w.subblockSoft;
    soft.set_size(1, subblocks);
    int first = 0;
    for (int l = 0; l < subblocks; ++l) {
        int rows = x.size(0);
        if (subblocks > 1) {
            // Under DCM two subcarriers carry the same coded bits, hence the doubling: 490 coded
            // bits of BPSK take 980 rows with DCM and 490 without.
            rows = static_cast<int>(codedBits[l] / k.NumBitsPerSubcarrier) * (dcm ? 2 : 1);
        }
        // Checked before cutting, since the copy itself does not test its bounds.
        if (first + rows > x.size(0)) refuse("subblocks beyond the " + std::to_string(x.size(0)) + " subcarriers");
        ZD::coder::array<creal32_T, 3>& block = w.subblock;
        ZD::coder::array<float, 3>& blockCsi = w.subblockCsi;
        // Surplus symbols are dropped here; folding still ran over everything received.
        cutSubblock(x, first, rows, nsym, block);
        cutSubblock(weights, first, rows, nsym, blockCsi);
        first += rows;
        if (ldpc) {
            // A single subblock uses the whole RU total, already halved under EHT DUP, so the map
            // fits the folded rows.
            const double size = subblocks > 1 ? subSizes[l] : s;
            ehtLDPCToneMappingIndices(size, dcm, w.ehtToneMap);
            // The map is rebuilt for each subblock, as sizes may differ within one RU combination;
            // its length must equal the rows just cut.
            if (toneRowsOf(rows, nsym * nss, w.ehtToneMap, size, w.toneRows)) {
                gatherRows(block.data(), rows, nsym * nss, w.toneRows, w.toneColumn);
                gatherRows(blockCsi.data(), rows, nsym * nss, w.toneRows, w.csiColumn);
            }
        }
        b_heConstellationDemap(instance, block, blockCsi, noiseVar, k.NumBitsPerSubcarrier, dcm, decision,
                               soft[l].f1);
        // Joins the symbols of a stream into one run, [bits x 1 x N_SS]; the element count and the
        // memory order stay the same.
        soft[l].f1.set_size(soft[l].f1.size(0) * nsym, 1, nss);
    }
    // One subblock: its soft bits seen in place as [bits x N_SS].
    ZD::coder::array<float, 2>* merged = &w.merged;
    if (subblocks > 1) {
        for (int l = 0; l < subblocks; ++l) soft[l].f1.set_size(soft[l].f1.size(0) / nsym, nsym, nss);
        ehtSegmentDeparseBits(soft, nsym, nss, k.NumBitsPerSubcarrier, ruSizes, dcm, w.segmentLists, w.merged);
    } else {
        ZD::coder::array<float, 3>& values = soft[0].f1;
        // Moves the streams into the second dimension, the layout the deinterleaver and the
        // two-dimensional view expect; no value moves.
        values.set_size(values.size(0), nss, 1);
        if (!ldpc) {
            // The deinterleaver takes a list of RU sizes, so the total is passed as a list of one.
            ZD::coder::array<double, 2>& total = w.ruTotal;
            total.set_size(1, 1);
            total[0] = s;
            b_heBCCDeinterleave(w.interleaver, values, total, k.NumBitsPerSubcarrier,
                                k.NumCodedBitsPerSymbol / k.NumSpatialStreams, dcm, k.NumCodedBitsLastSymbol,
                                w.bccOrdered);
            values = w.bccOrdered;
        }
        // Shares memory with the first subblock's soft bits, which must keep their size until
        // decoding is done.
        w.mergedView.set(values.data(), values.size(0), nss);
        merged = &w.mergedView;
    }
    // mSTBC keeps its default of 1, as EHT has no STBC.
    TailCoding c;
    c.bcc = !ldpc;
    c.rate = k.CodeRate;
    c.ncbps = k.NumCodedBitsPerSymbol;
    c.ndbps = k.NumDataBitsPerSymbol;
    c.nbpscs = k.NumBitsPerSubcarrier;
    c.ncbpsLast = k.NumCodedBitsLastSymbol;
    if (ldpc) {
        b_heLDPCParameters(k.NumSymbolsInit, k.CodeRate, k.NumCodedBitsPerSymbol, k.NumDataBitsPerSymbol,
                           k.NumCodedBitsPerShortSymbol, k.NumCodedBitsLastSymbolInit, k.NumDataBitsLastSymbolInit,
                           k.PreFECPaddingFactorInit, k.LDPCExtraSymbolSegment, w.ldpc);
        c.ldpc = &w.ldpc;
    }
    ZD::coder::array<signed char, 1>& d = w.decoded;
    decodeColumns(instance, *merged, c, o, w, d);
    // The EHT scrambler register is 11 bits long and is read from the first decoded bits.
    if (d.numel() < 11) {
        psdu.set_size(0);
        return 0;
    }
    // Taken before descrambling, which overwrites these bits in place.
    const EhtScramblerRegister state = ehtScramblerRegister(std::span<const signed char, 11>(d.data(), 11));
    const int number = ehtScramblerNumber(state);
    // Number 0 means there is no scrambling sequence to remove, so the bits stay as decoded.
    if (number != 0) {
        const std::span<signed char> bits(d.data(), static_cast<std::size_t>(d.numel()));
        ehtDescramble(bits, state, bits);
    }
    // LDPC has no tail; for BCC the 6 tail bits go off together with the padding.
    cutPsdu(d, k.NumPadBits, ldpc ? 0 : 6, psdu);
    return number;
}
