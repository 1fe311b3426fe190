#include "baseband/config/parameters/field_indices.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/coding_parameters_he.h"
#include "baseband/config/parameters/field_expansion_he.h"
#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/config/parameters/sigb_coding_he.h"
#include "baseband/config/parameters/timing_he.h"
#include "baseband/config/parameters/txtime_he.h"
#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/config/formats/config_ht.h"
#include "baseband/config/parameters/ltf_symbol_counts.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace ZD {

namespace {

struct Range {
    double start;
    double end;
};

unsigned int toIndex(double v)
{
    return static_cast<unsigned int>(static_cast<std::uint64_t>(static_cast<std::int64_t>(std::round(v))));
}

bool sound(double v)
{
    return std::isfinite(v) && v >= 0.0;
}

// Collects the ranges of one configuration; any unsound boundary or count
// marks the whole layout unusable, so that nothing wraps to a huge window.
// Each field is written as it comes, in the caller's arrays (a warm layout
// takes nothing from the heap); finish() empties them all when any part of
// the layout was unsound.
class Layout {
public:
    void require(bool ok) { ok_ = ok_ && ok; }
    void require(double count) { require(sound(count)); }

    void rows(FieldRows& out, std::span<const Range> ranges)
    {
        bool soundRows = true;
        for (const Range& r : ranges) soundRows = soundRows && sound(r.start) && sound(r.end);
        require(soundRows);
        if (!soundRows || (ranges.size() == 1 && ranges[0].start == 0.0 && ranges[0].end == 0.0)) ranges = {};
        const int n = static_cast<int>(ranges.size());
        out.set_size(n, 2);
        for (int i = 0; i < n; ++i) {
            out.at(i, 0) = toIndex(ranges[static_cast<std::size_t>(i)].start);
            out.at(i, 1) = toIndex(ranges[static_cast<std::size_t>(i)].end);
        }
        if (count_ == written_.size()) throw std::length_error("field layout: more fields than it tracks");
        written_[count_++] = &out;
    }
    void row(FieldRows& out, Range r) { rows(out, std::span<const Range>(&r, 1)); }
    void none(FieldRows& out) { rows(out, {}); }

    void finish()
    {
        if (ok_) return;
        for (std::size_t i = 0; i < count_; ++i) written_[i]->set_size(0, 2);
    }

private:
    bool ok_ = true;
    std::array<FieldRows*, 16> written_{};
    std::size_t count_ = 0;
};

void setPair(FieldPair& pair, Range r)
{
    pair[0] = toIndex(r.start);
    pair[1] = toIndex(r.end);
}

// Legacy and HT/VHT preamble fields in units of 80 samples per 20 MHz symbol.
struct Preamble {
    double x;
    Range lstf() const { return {1, 160 * x}; }
    Range lltf() const { return {160 * x + 1, 320 * x}; }
    Range lsig() const { return {320 * x + 1, 400 * x}; }
    Range sig() const { return {400 * x + 1, 560 * x}; }
    Range stf() const { return {560 * x + 1, 640 * x}; }
    Range ltf(double b) const { return {640 * x + 1, (640 + 80 * b) * x}; }
    Range vhtsigb(double b) const { return {(640 + 80 * b) * x + 1, (720 + 80 * b) * x}; }
};

void vhtIndices(const VHTConfig& cfg, double ltfs, double nsym, FieldRows& lltf, FieldRows& lsig,
                FieldRows& vhtsiga, FieldRows& vhtstf, FieldRows& vhtltf, FieldRows& vhtsigb, FieldRows& data,
                FieldPair& lstf)
{
    const Preamble p{wlan::internal::cbwStr2Num(cfg.ChannelBandwidth) / 20.0};
    const double s = (config::equals(cfg.GuardInterval, "Short") ? 72.0 : 80.0) * p.x;
    Layout l;
    l.require(ltfs);
    setPair(lstf, p.lstf());
    l.row(lltf, p.lltf());
    l.row(lsig, p.lsig());
    l.row(vhtsiga, p.sig());
    l.row(vhtstf, p.stf());
    l.row(vhtltf, p.ltf(ltfs));
    l.row(vhtsigb, p.vhtsigb(ltfs));
    const double apep = cfg.APEPLength.numel() > 0 ? cfg.APEPLength[0] : 0.0;
    if (apep == 0.0) {
        l.none(data);
    } else {
        l.require(nsym);
        const double base = (720 + 80 * ltfs) * p.x;
        l.row(data, {base + 1, base + nsym * s});
    }
    l.finish();
}

// The HE chain from the L-STF to the HE-STF, in samples.
struct HEChain {
    double w;
    double end = 0.0;
    Range add(double duration)
    {
        const Range r{end + 1, end + duration * w};
        end = r.end;
        return r;
    }
};

struct HEDataShape {
    double nsym;
    double numHELTF;
    bool highDoppler;
    double periodicity;
    double packetExtension;  // ns
};

// HE-LTF rows (with midambles), data rows and packet extension after the HE-STF.
void heTail(Layout& l, HEChain& chain, const wlan::internal::HeTimingParameters& t, const HEDataShape& s, FieldRows& heltf,
            FieldRows& data, FieldRows& packetExtension)
{
    l.require(s.nsym);
    l.require(s.numHELTF);
    const double ltfLength = s.numHELTF * t.HELTFSymbolDuration * chain.w;
    const Range first = chain.add(s.numHELTF * t.HELTFSymbolDuration);
    const double k = first.end;
    double last = k;
    if (s.nsym == 0.0) {
        l.row(heltf, first);
        l.none(data);
    } else {
        const double d = std::round(s.nsym * t.DataSymbolDuration * chain.w);
        const double p = d / s.nsym;
        double nma = wlan::internal::midamblePeriods(s.highDoppler, s.periodicity, s.nsym);
        if (!std::isfinite(nma)) {
            l.require(false);  // no usable midamble period
            nma = 0.0;
        }
        if (nma == 0.0) {
            l.row(heltf, first);
            l.row(data, {k + 1, k + d});
            last = k + d;
        } else {
            const double g = p * s.periodicity;
            const double period = g + ltfLength;
            const int pieces = static_cast<int>(nma) + 1;
            // The lists on the stack up to kStackPieces data pieces (more than
            // the longest PPDU at the shortest period has); longer ones move
            // to the heap.
            constexpr int kStackPieces = 64;
            double offsetStore[kStackPieces], rowStore[2 * kStackPieces];
            Range dataStore[kStackPieces], ltfStore[kStackPieces];
            coder::array<double, 2> offsets, rows;
            coder::array<Range, 1> dataRows, ltfRows;
            offsets.set(offsetStore, 1, kStackPieces);
            rows.set(rowStore, kStackPieces, 2);
            dataRows.set(dataStore, kStackPieces);
            ltfRows.set(ltfStore, kStackPieces);
            offsets.set_size(1, pieces);
            for (int i = 0; i < pieces; ++i) offsets[i] = i * period;
            wlan::internal::heMidambleDataRows(rows, k, offsets, offsets, g, nma, s.nsym, s.periodicity, p);
            dataRows.set_size(rows.size(0));
            for (int i = 0; i < rows.size(0); ++i) dataRows[i] = {rows.at(i, 0), rows.at(i, 1)};
            ltfRows.set_size(pieces);
            ltfRows[0] = first;
            for (int i = 0; i + 1 < pieces; ++i) {
                const double start = k + g + i * period;
                ltfRows[i + 1] = {start + 1, start + ltfLength};
            }
            l.rows(heltf, {ltfRows.data(), static_cast<std::size_t>(ltfRows.numel())});
            l.rows(data, {dataRows.data(), static_cast<std::size_t>(dataRows.numel())});
            last = dataRows[dataRows.numel() - 1].end;
        }
    }
    if (s.packetExtension > 0.0) {
        l.row(packetExtension, {last + 1, last + s.packetExtension * chain.w});
    } else {
        l.none(packetExtension);
    }
}

}  // namespace

void wlanFieldIndices(const wlanNonHTConfig& cfg, FieldRows& lltf, FieldRows& lsig, FieldRows& data,
                      FieldPair& lstf)
{
    double x = 1.0;
    wlan::internal::cbw2nfft(cfg.ChannelBandwidth, x);
    const Preamble p{x};
    double nsym = -1.0;
    if (config::view(cfg.Modulation) == "OFDM") {
        double pad, samples, txTime, psdu;
        nsym = cfg.validate(pad, samples, txTime, psdu);
    }
    Layout l;
    setPair(lstf, p.lstf());
    l.row(lltf, p.lltf());
    l.row(lsig, p.lsig());
    if (sound(nsym)) {
        l.row(data, {400 * x + 1, 400 * x + 80 * x * nsym});
    } else {
        l.none(data);  // no OFDM data symbols (DSSS) or no valid count
    }
    l.finish();
}

void wlanFieldIndices(const HTConfig& cfg, FieldRows& lltf, FieldRows& lsig, FieldRows& htsig, FieldRows& htstf,
                      FieldRows& htltf, FieldRows& data, FieldPair& lstf)
{
    const Preamble p{wlan::internal::cbwStr2Num(cfg.ChannelBandwidth.data()) / 20.0};
    const double s = (config::equals(cfg.GuardInterval, "Short") ? 72.0 : 80.0) * p.x;
    const double b = cfg.numLTFSymbols();
    Layout l;
    l.require(b);
    setPair(lstf, p.lstf());
    l.row(lltf, p.lltf());
    l.row(lsig, p.lsig());
    l.row(htsig, p.sig());
    l.row(htstf, p.stf());
    l.row(htltf, p.ltf(b));
    if (cfg.PSDULength == 0.0) {
        l.none(data);
    } else {
        double pad, samples, txTime, psdu;
        const double nsym = cfg.validateMCSLengthTxTime(pad, samples, txTime, psdu);
        l.require(nsym);
        const double base = (640 + 80 * b) * p.x;
        l.row(data, {base + 1, base + nsym * s});
    }
    l.finish();
}

void wlanFieldIndices(const b_wlanVHTConfig& cfg, FieldRows& lltf, FieldRows& lsig, FieldRows& vhtsiga,
                      FieldRows& vhtstf, FieldRows& vhtltf, FieldRows& vhtsigb, FieldRows& data, FieldPair& lstf)
{
    double streams = 0.0;
    for (int i = 0; i < cfg.NumSpaceTimeStreams.numel(); ++i) streams += cfg.NumSpaceTimeStreams[i];
    double extra;
    const double nsym = cfg.validateConfig(extra);
    vhtIndices(cfg, wlan::internal::numVHTLTFSymbols(streams), nsym, lltf, lsig, vhtsiga, vhtstf, vhtltf, vhtsigb,
               data, lstf);
}

void wlanFieldIndices(const c_wlanVHTConfig& cfg, FieldRows& lltf, FieldRows& lsig, FieldRows& vhtsiga,
                      FieldRows& vhtstf, FieldRows& vhtltf, FieldRows& vhtsigb, FieldRows& data, FieldPair& lstf)
{
    const double streams = cfg.NumSpaceTimeStreams.numel() > 0 ? cfg.NumSpaceTimeStreams[0] : std::nan("");
    vhtIndices(cfg, wlan::internal::numVHTLTFSymbols(streams), cfg.numDataSymbols(), lltf, lsig, vhtsiga, vhtstf,
               vhtltf, vhtsigb, data, lstf);
}

void wlanFieldIndices(const wlanHESUConfig& cfg, FieldPair& lstf, FieldPair& lltf, FieldPair& lsig,
                      FieldPair& rlsig, FieldPair& hesiga, FieldPair& hestf, FieldRows& heltf, FieldRows& data,
                      FieldRows& packetExtension)
{
    wlan::internal::HeTimingParameters t;
    wlan::internal::heTimingRelatedConstants(cfg.GuardInterval, cfg.HELTFType, t);
    HEChain chain{wlan::internal::cbwStr2Num(cfg.ChannelBandwidth) * 0.001};
    setPair(lstf, chain.add(t.LSTFDuration));
    setPair(lltf, chain.add(t.LLTFDuration));
    setPair(lsig, chain.add(t.LSIGDuration));
    setPair(rlsig, chain.add(t.RLSIGDuration));
    setPair(hesiga, chain.add(cfg.isExtendedRangeFormat() ? t.HESIGAExtRangeDuration : t.HESIGADuration));
    setPair(hestf, chain.add(t.HESTFDuration));
    double nsym = 0.0;
    if (cfg.APEPLength != 0.0) {
        double txTime, a;
        bool extra;
        wlan::internal::hePLMETxTimePrimative(cfg, txTime, nsym, a, extra);
    }
    double nsymInit, mSTBC, a, aInit;
    bool extra;
    const double codedSymbols = wlan::internal::b_heCodingParameters(cfg, nsymInit, mSTBC, a, aInit, extra);
    wlan::internal::HeTimingParameters padded;
    wlan::internal::heTimingRelatedConstants(cfg.GuardInterval, cfg.HELTFType, a, cfg.NominalPacketPadding,
                                             codedSymbols, padded);
    Layout l;
    heTail(l, chain, t,
           {nsym, wlan::internal::numDataLTFSymbols(cfg.NumSpaceTimeStreams), cfg.HighDoppler,
            cfg.MidamblePeriodicity, padded.PacketExtensionDuration},
           heltf, data, packetExtension);
    l.finish();
}

void wlanFieldIndices(const b_wlanHEMUConfig& cfg, FieldPair& lstf, FieldPair& lltf, FieldPair& lsig,
                      FieldPair& rlsig, FieldPair& hesiga, FieldPair& hesigb, FieldPair& hestf, FieldRows& heltf,
                      FieldRows& data, FieldRows& packetExtension)
{
    wlan::internal::HeTimingParameters t;
    wlan::internal::heTimingRelatedConstants(cfg.GuardInterval, cfg.HELTFType, t);
    coder::array<double, 2> perCC, cc1, cc2;
    bool centre[2], dcm, compression;
    double nbpscs, ncbps, nsd, ndbps, nss, numCC, nsigb;
    wlan::internal::b_heSIGBCodingInfo(&cfg, perCC, cc1, cc2, centre, nbpscs, ncbps, nsd, ndbps, nss, dcm,
                                       compression, numCC, nsigb);
    HEChain chain{wlan::internal::cbwStr2Num(cfg.ChannelBandwidth) * 0.001};
    setPair(lstf, chain.add(t.LSTFDuration));
    setPair(lltf, chain.add(t.LLTFDuration));
    setPair(lsig, chain.add(t.LSIGDuration));
    setPair(rlsig, chain.add(t.RLSIGDuration));
    setPair(hesiga, chain.add(t.HESIGADuration));
    setPair(hesigb, chain.add(nsigb * t.HESIGBSymbolDuration));
    setPair(hestf, chain.add(t.HESTFDuration));
    coder::array<double, 2> psdu;
    double txTime;
    const double nsym = cfg.validateConfig(psdu, txTime);
    double nsymInit, mSTBC, a, aInit;
    bool extra;
    const double codedSymbols = wlan::internal::f_heCodingParameters(cfg, nsymInit, mSTBC, a, aInit, extra);
    coder::array<double, 1> paddings;
    paddings.set_size(cfg.User.numel());
    for (int u = 0; u < cfg.User.numel(); ++u) paddings[u] = cfg.User[u].NominalPacketPadding;
    wlan::internal::HeTimingParameters padded;
    wlan::internal::heTimingRelatedConstants(cfg.GuardInterval, cfg.HELTFType, a, paddings, codedSymbols, padded);
    Layout l;
    heTail(l, chain, t,
           {nsym, wlan::internal::numDataLTFSymbols(cfg.maxSpaceTimeStreamsPerRU()), cfg.HighDoppler,
            cfg.MidamblePeriodicity, padded.PacketExtensionDuration},
           heltf, data, packetExtension);
    l.finish();
}

void wlanFieldIndices(const wlanHERecoveryConfig& cfg, FieldPair& lstf, FieldPair& lltf, FieldPair& lsig,
                      FieldPair& rlsig, FieldPair& hesiga, FieldRows& hesigb, FieldRows& hestf, FieldRows& heltf,
                      FieldRows& data, FieldRows& packetExtension)
{
    const bool unknownFormat = config::equals(cfg.PacketFormat, "Unknown");
    bool complete = !unknownFormat;
    for (double v : {cfg.LSIGLength, cfg.LDPCExtraSymbol, cfg.PreFECPaddingFactor, cfg.PEDisambiguity,
                     cfg.GuardInterval, cfg.HELTFType, cfg.NumHELTFSymbols}) {
        complete = complete && v != -1.0;
    }
    wlan::internal::HeTimingParameters t;
    wlan::internal::heTimingRelatedConstants(complete ? cfg.GuardInterval : 3.2, complete ? cfg.HELTFType : 4.0, t);
    const double bw = wlan::internal::cbwStr2Num(cfg.ChannelBandwidth);
    const bool extendedRange = config::equals(cfg.PacketFormat, "HE-EXT-SU") || (unknownFormat && bw == 20.0);
    HEChain chain{bw * 0.001};
    setPair(lstf, chain.add(t.LSTFDuration));
    setPair(lltf, chain.add(t.LLTFDuration));
    setPair(lsig, chain.add(t.LSIGDuration));
    setPair(rlsig, chain.add(t.RLSIGDuration));
    setPair(hesiga, chain.add(extendedRange ? t.HESIGAExtRangeDuration : t.HESIGADuration));
    Layout l;
    if (complete && config::equals(cfg.PacketFormat, "HE-MU")) {
        double nsigb;
        cfg.getSIGBLength(nsigb);
        if (nsigb == -1.0) {
            complete = false;
            l.none(hesigb);
        } else {
            l.row(hesigb, chain.add(nsigb * t.HESIGBSymbolDuration));
        }
    } else {
        l.none(hesigb);
    }
    if (!complete) {
        for (FieldRows* rows : {&hestf, &heltf, &data, &packetExtension}) l.none(*rows);
    } else {
        l.row(hestf, chain.add(t.HESTFDuration));
        double txTime, pe;
        const double nsym = cfg.validateConfig(txTime, pe);
        heTail(l, chain, t, {nsym, cfg.NumHELTFSymbols, cfg.HighDoppler != 0.0, cfg.MidamblePeriodicity, pe * 1000.0},
               heltf, data, packetExtension);
    }
    l.finish();
}

double wlanSampleRate(const wlanNonHTConfig& cfg)
{
    if (config::view(cfg.Modulation) == "DSSS") return 11e6;
    return wlan::internal::cbwStr2Num(cfg.ChannelBandwidth) * 1e6;
}

double wlanSampleRate(const HTConfig& cfg)
{
    return wlan::internal::cbwStr2Num(cfg.ChannelBandwidth.data()) * 1e6;
}

double wlanSampleRate(const VHTConfig& cfg)
{
    return wlan::internal::cbwStr2Num(cfg.ChannelBandwidth) * 1e6;
}

double wlanSampleRate(const wlanHESUConfig& cfg)
{
    return wlan::internal::cbwStr2Num(cfg.ChannelBandwidth) * 1e6;
}

double wlanSampleRate(const wlanHERecoveryConfig* cfg)
{
    return wlan::internal::cbwStr2Num(cfg->ChannelBandwidth) * 1e6;
}

}  // namespace ZD
