#include "baseband/tx/data/vht_sts_per_user.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/ldpc_parameters.h"
#include "baseband/config/parameters/ldpc_tone_mapping.h"
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/interleaver_bcc.h"
#include "baseband/fec/bcc/interleaver_geometry.h"
#include "baseband/fec/ldpc/ldpc_ppdu_coding.h"
#include "baseband/tx/data/constellation_map.h"
#include "baseband/tx/data/data_field_common.h"
#include "baseband/tx/data/scramble.h"
#include "baseband/tx/data/segment_parse.h"
#include "baseband/tx/data/stbc_encode.h"
#include "baseband/tx/data/stream_parse.h"
#include "baseband/tx/data/stream_points.h"

namespace ZD::wlan::internal {

namespace {

// Encoder e takes bits e, e + nes, ...; six zero tail bits end every encoder.
void parseEncodersWithTail(const coder::array<signed char, 1>& bits, int nes,
                           coder::array<signed char, 2>& out)
{
    const int n = bits.size(0) / nes;
    out.set_size(n + 6, nes);
    for (int e = 0; e < nes; ++e) {
        for (int r = 0; r < n; ++r) out.at(r, e) = bits[r * nes + e];
        for (int r = n; r < n + 6; ++r) out.at(r, e) = 0;
    }
}

}  // namespace

void vhtGetSTSPerUser(DataFieldContext& ctx, const coder::array<signed char, 1>& dataBits,
                      const unsigned char scramblerState[7], const coder::array<double, 2>& rate,
                      const coder::array<double, 2>& nbpscs, const coder::array<double, 2>& ncbps,
                      const coder::array<double, 2>& ndbps, const coder::array<double, 2>& nes,
                      const coder::array<double, 2>& nss, const coder::array<char, 2>& bandwidth,
                      double nsym, double user, double nstsUser,
                      const coder::array<char, 2>& coding, double nsymMaxInit, double mSTBC,
                      coder::array<creal_T, 3>& sts, const coder::array<double, 1>** toneOrder,
                      PackedStreams* leftPacked)
{
    DataFieldScratch& w = ctx.scratch;
    if (toneOrder) *toneOrder = nullptr;
    if (leftPacked) *leftPacked = PackedStreams{};
    const bool bcc = isBccCoding(config::view(coding));
    const int u = static_cast<int>(user) - 1;
    const double r = rate[u];
    const int bitsPerSc = static_cast<int>(nbpscs[u]);
    const int encoders = static_cast<int>(nes[u]);
    const int streams = static_cast<int>(nss[u]);
    const int symbols = static_cast<int>(nsym);
    const std::string_view cbw = config::view(bandwidth);
    const int nseg = cbw == "CBW160" || cbw == "CBW16" ? 2 : 1;
    const int ncbpss = static_cast<int>(ncbps[u]) / streams;
    const int ncbpssSeg = ncbpss / nseg;
    const int nsdSeg = ncbpssSeg / bitsPerSc;

    ScramblerState state{};
    for (int k = 0; k < 7; ++k) state[k] = scramblerState[k] != 0;
    w.scrambled.set_size(dataBits.size(0));
    scrambleBits(std::span<const signed char>(dataBits.data(), dataBits.numel()), state,
                 std::span<signed char>(w.scrambled.data(), w.scrambled.numel()));

    if (bcc) {
        parseEncodersWithTail(w.scrambled, encoders, w.encoderInput);
        wlanBCCEncode(w.encoderInput, r, w.coded);
    } else {
        double cbps, ncw, lldpc, nsymLdpc, avbits;
        getLDPCparameters(ndbps[u], r, mSTBC, ndbps[u] * nsymMaxInit, nsym, w.ldpcPayload,
                          w.ldpcShortening, w.ldpcPunctured, w.ldpcRepeated, cbps, ncw, lldpc, nsymLdpc,
                          avbits);
        wlanLDPCEncode(ctx.ldpc, w.scrambled, w.ldpcPayload, r, ncw, lldpc, w.ldpcShortening,
                       w.ldpcPunctured, w.ldpcRepeated, avbits, w.ldpcCoded);
    }
    // The coded bits, `codedRows` per encoder (LDPC: one run of every codeword).
    const signed char* coded = bcc ? w.coded.data() : w.ldpcCoded.data();
    const int codedRows = bcc ? w.coded.size(0) : w.ldpcCoded.size(0);
    const int codedEncoders = bcc ? w.coded.size(1) : 1;
    const long long perStream = static_cast<long long>(codedRows) * codedEncoders / streams;
    if (perStream != static_cast<long long>(symbols) * ncbpss) {
        throw std::logic_error("VHT user coded into " + std::to_string(perStream) + " bits per stream where " +
                               std::to_string(symbols) + " symbols take " + std::to_string(symbols * ncbpss));
    }

    // Points [Nsd,seg x Nsym x Nss x Nseg], tone-mapped with LDPC, segments joined.
    w.points.set_size(nsdSeg, symbols, streams * nseg);
    // One LDPC encoder onto one segment maps its points straight from the coded bits.
    PackedStreams packed;
    const bool mappedStraight =
        !bcc && nseg == 1 && codedEncoders == 1 &&
        packOneEncoderStreams(std::span<const signed char>(coded, static_cast<std::size_t>(codedRows)), streams,
                              bitsPerSc, w.packedCoded, packed);
    // Left packed where the caller places the points itself (below, the
    // points stay in mapping order and go over to sts as they are).
    const bool keptPacked = mappedStraight && leftPacked && toneOrder && static_cast<int>(nstsUser) <= streams;
    if (keptPacked) {
        *leftPacked = packed;
    } else if (mappedStraight) {
        mapPackedStreams(packed, std::span<creal_T>(w.points.data(), w.points.numel()));
    }
    if (!mappedStraight) {
        // Streams parsed, into segments (one, or two of 80 MHz; one segment
        // takes the parsed streams as they are), then interleaving per
        // segment and stream.
        const int s = std::max(1, bitsPerSc / 2);
        w.segments.set_size(symbols * ncbpssSeg, streams, nseg);
        signed char* parsed = w.segments.data();
        if (nseg == 2) {
            w.parsed.set_size(symbols * ncbpss, streams);
            parsed = w.parsed.data();
        }
        if (codedRows > 0 && codedEncoders > 0) {
            parseStreams(std::span<const signed char>(coded, static_cast<std::size_t>(codedRows) * codedEncoders),
                         codedRows, codedEncoders, streams, static_cast<int>(ncbps[u]), bitsPerSc,
                         std::span<signed char>(parsed, static_cast<std::size_t>(perStream) * streams));
        }
        if (nseg == 2) {
            parseSegments(std::span<const signed char>(w.parsed.data(), w.parsed.numel()), symbols, ncbpss,
                          streams, s * encoders, s,
                          std::span<signed char>(w.segments.data(), w.segments.numel()));
        }
        const coder::array<signed char, 3>* mapped = &w.segments;
        if (bcc) {
            double rows, rotation;
            const double bits = validateInterleaveInputs(ncbpssSeg, bandwidth);
            const double columns = interleaveParameters(bits, bandwidth, streams, rows, rotation);
            bccInterleaveCore(w.interleaverPositions, w.segments, bits, ncbpssSeg, columns, rows, rotation,
                              w.interleavedSegments);
            mapped = &w.interleavedSegments;
        }
        mapConstellation(std::span<const signed char>(mapped->data(), mapped->numel()), bitsPerSc,
                         std::span<creal_T>(w.points.data(), w.points.numel()));
    }
    if (!bcc) {
        if (!w.toneMapFound || config::view(w.toneMapBandwidth) != cbw) {
            w.toneMapFound = false;
            getToneMappingIndices(bandwidth, w.toneMap);
            w.toneMapBandwidth = bandwidth;
            w.toneMapFound = true;
        }
        if (toneOrder && nseg == 1) {
            *toneOrder = &w.toneMap;
        } else {
            applyToneMapping(w.points, w.toneMap, w.joined);
            std::swap(w.points, w.joined);
        }
    }
    coder::array<creal_T, 3>* joined = &w.points;
    if (nseg == 2) {
        w.joined.set_size(2 * nsdSeg, symbols, streams);
        joinSegments(std::span<const creal_T>(w.points.data(), w.points.numel()), nsdSeg,
                     symbols * streams, std::span<creal_T>(w.joined.data(), w.joined.numel()));
        joined = &w.joined;
    }
    if (static_cast<int>(nstsUser) > streams) {
        wlanSTBCEncode(*joined, nstsUser, sts);
    } else {
        std::swap(sts, *joined);  // the buffers change hands, nothing is copied
    }
}

void vhtGetSTSPerUser(ZuvevuriruZedudored* inst, const coder::array<signed char, 1>& dataBits,
                      const unsigned char scramblerState[7], const coder::array<double, 2>& rate,
                      const coder::array<double, 2>& nbpscs, const coder::array<double, 2>& ncbps,
                      const coder::array<double, 2>& ndbps, const coder::array<double, 2>& nes,
                      const coder::array<double, 2>& nss, const coder::array<char, 2>& bandwidth,
                      double nsym, double user, double nstsUser,
                      const coder::array<char, 2>& coding, double nsymMaxInit, double mSTBC,
                      coder::array<creal_T, 3>& sts)
{
    withEngineContext(inst, [&](DataFieldContext& ctx) {
        vhtGetSTSPerUser(ctx, dataBits, scramblerState, rate, nbpscs, ncbps, ndbps, nes, nss, bandwidth, nsym,
                         user, nstsUser, coding, nsymMaxInit, mSTBC, sts);
    });
}

}  // namespace ZD::wlan::internal
