#include "baseband/tx/waveform/waveform_generator.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/data/ht_data.h"
#include "baseband/tx/data/nonht_data.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/data/vht_data.h"
#include "baseband/tx/dsss/dsss_fields.h"
#include "baseband/tx/dsss/dsss_info.h"
#include "baseband/tx/fields/ht_ltf.h"
#include "baseband/tx/fields/ht_sig.h"
#include "baseband/tx/fields/ht_stf.h"
#include "baseband/tx/fields/l_ltf.h"
#include "baseband/tx/fields/l_sig.h"
#include "baseband/tx/fields/l_stf.h"
#include "baseband/tx/fields/vht_ltf.h"
#include "baseband/tx/fields/vht_sig_a.h"
#include "baseband/tx/fields/vht_sig_b.h"
#include "baseband/tx/fields/vht_stf.h"
#include "baseband/tx/road/octet_bits_kernels.h"
#include "baseband/tx/waveform/block_copy.h"
#include "baseband/tx/waveform/emptied_on_refusal.h"
#include "baseband/tx/waveform/generator_buffers.h"
#include "baseband/tx/waveform/waveform_frame.h"
#include "baseband/tx/waveform/window_waveform.h"

#include "baseband/tx/waveform/number_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZD {

namespace {

using wlan::internal::idleSamplesOfTime;
using wlan::internal::windowLengthOfRate;

using wlan::internal::numberText;
[[noreturn]] void refuse(const std::string& what) { throw std::invalid_argument(what); }

// A whole count of at least 1 (chains, streams).
int chainCount(const char* format, const char* what, double v)
{
    if (!(v >= 1.0 && v <= 64.0) || v != std::floor(v)) {
        refuse(std::string(format) + ": " + what + " " + numberText(v) + " is not a count of 1 to 64");
    }
    return static_cast<int>(v);
}

// HT and VHT signal their TXTIME in the L-SIG LENGTH of 12 bits.
void requireLSIGReach(const char* format, double txTimeMicroseconds)
{
    const double length = std::ceil((txTimeMicroseconds - 20.0) / 4.0) * 3.0 - 3.0;
    if (!(length <= 4095.0)) {
        refuse(std::string(format) + ": TXTIME of " + numberText(txTimeMicroseconds) +
               " us needs an L-SIG LENGTH of " + numberText(length) + ", beyond 4095");
    }
}

// The per-symbol lists, built entry by entry from durations in nanoseconds
// into lists kept between PPDUs (emptied first).
class SymbolLayout {
public:
    SymbolLayout(double samplesPerNanosecond, wlan::internal::SymbolLists& lists) : k_(samplesPerNanosecond), lists_(lists)
    {
        lists_.lengths.clear();
        lists_.prefixes.clear();
    }

    void add(double durationNs, double prefixNs, int count = 1)
    {
        // Room for a run of entries taken at once (the data symbols come as
        // one run), not grown entry by entry.
        std::vector<double>& lengths = lists_.lengths;
        std::vector<double>& prefixes = lists_.prefixes;
        const std::size_t wanted = lengths.size() + static_cast<std::size_t>(std::max(count, 0));
        if (wanted > lengths.capacity()) {
            const std::size_t room = std::max(wanted, 2 * lengths.capacity());
            lengths.reserve(room);
            prefixes.reserve(room);
        }
        for (int i = 0; i < count; ++i) {
            lengths.push_back(durationNs * k_);
            prefixes.push_back(prefixNs * k_);
        }
    }

    double total() const
    {
        double s = 0.0;
        for (double l : lists_.lengths) s += l;
        return s;
    }

    // The lists as the window takes them, in the kept arrays.
    wlan::internal::SymbolLists& toLists() const
    {
        const int n = static_cast<int>(lists_.lengths.size());
        lists_.lengthList.set_size(1, n);
        lists_.prefixList.set_size(1, n);
        lists_.appendedList.set_size(1, n);
        for (int i = 0; i < n; ++i) {
            lists_.lengthList[i] = lists_.lengths[static_cast<std::size_t>(i)];
            lists_.prefixList[i] = lists_.prefixes[static_cast<std::size_t>(i)];
            lists_.appendedList[i] = 0.0;
        }
        return lists_;
    }

private:
    double k_;
    wlan::internal::SymbolLists& lists_;
};

// Writes fields one after another into the packet rows of the output; a
// field that does not fit, or rows left unwritten, leave no samples.
class PacketWriter {
public:
    PacketWriter(const char* format, coder::array<creal_T, 2>& out, int packetRows)
        : format_(format), out_(out), packetRows_(packetRows)
    {
    }

    void append(const coder::array<creal_T, 2>& field, const char* name)
    {
        if (field.size(0) == 0 || field.size(1) == 0) return;
        if (field.size(1) != out_.size(1) || row_ + field.size(0) > packetRows_) {
            out_.set_size(0, 0);
            refuse(std::string(format_) + ": " + name + " of " + std::to_string(field.size(0)) + " x " +
                   std::to_string(field.size(1)) + " does not fit the packet of " + std::to_string(packetRows_) +
                   " x " + std::to_string(out_.size(1)) + " at row " + std::to_string(row_));
        }
        const int rows = field.size(0);
        for (int c = 0; c < field.size(1); ++c) {
            const creal_T* from = field.data() + static_cast<std::ptrdiff_t>(c) * rows;
            wlan::internal::copyBlock(&out_.at(row_, c), from, static_cast<std::size_t>(rows) * sizeof(creal_T));
        }
        row_ += rows;
    }

    // A field generated into the output's rows at the writer's row (see
    // fieldInPlace) takes them as they are; any other is appended.
    void appendInPlace(const coder::array<creal_T, 2>& field, const char* name)
    {
        const bool inPlace = field.size(0) > 0 && field.size(1) == 1 && out_.size(1) == 1 &&
                             field.data() == out_.data() + row_ && row_ + field.size(0) <= packetRows_;
        if (inPlace) {
            row_ += field.size(0);
            return;
        }
        const bool insideOutput = field.numel() > 0 && field.data() >= out_.data() &&
                                  field.data() < out_.data() + out_.numel();
        if (!insideOutput) {
            append(field, name);
            return;
        }
        const coder::array<creal_T, 2> moved = field;  // rows of the output elsewhere: copied out first
        append(moved, name);
    }

    // Rows from `first` on that were written in place, which must follow the
    // fields appended so far.
    void takeWritten(int first, int rows, const char* name)
    {
        if (first != row_ || rows < 0 || row_ + rows > packetRows_) {
            out_.set_size(0, 0);
            refuse(std::string(format_) + ": " + name + " written at rows " + std::to_string(first) + " to " +
                   std::to_string(first + rows) + " of the packet of " + std::to_string(packetRows_) +
                   ", whose fields end at row " + std::to_string(row_));
        }
        row_ += rows;
    }

    void finish()
    {
        if (row_ != packetRows_) {
            out_.set_size(0, 0);
            refuse(std::string(format_) + ": fields of " + std::to_string(row_) + " samples for a packet of " +
                   std::to_string(packetRows_));
        }
    }

private:
    const char* format_;
    coder::array<creal_T, 2>& out_;
    int packetRows_;
    int row_ = 0;
};

// Where a field of `rows` rows from `firstRow` on is generated: for one
// chain, `view` of those rows of the waveform (sized for the packet), so that
// it is written in place; for more chains, whose rows lie apart, `kept`.
coder::array<creal_T, 2>& fieldInPlace(coder::array<creal_T, 2>& waveform, int firstRow, int rows,
                                       coder::array<creal_T, 2>& view, coder::array<creal_T, 2>& kept)
{
    if (waveform.size(1) != 1 || firstRow < 0 || rows < 0 || firstRow + rows > waveform.size(0)) return kept;
    view.set(waveform.data() + firstRow, rows, 1);
    return view;
}

// Sizes the waveform for a packet and its idle time, the idle rows of every
// chain 0; the packet rows are left for the writer to fill.
void sizedForPacket(coder::array<creal_T, 2>& waveform, double packet, double idle, int cols)
{
    const double rows = packet + idle;
    if (rows > 2147483647.0) refuse("waveform of " + numberText(rows) + " samples is too long");
    const int total = static_cast<int>(rows);
    const int first = static_cast<int>(packet);
    waveform.set_size(total, cols);
    for (int c = 0; c < cols; ++c) {
        creal_T* column = waveform.data() + static_cast<std::ptrdiff_t>(c) * total;
        std::fill(column + first, column + total, creal_T{0.0, 0.0});
    }
}

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool sameMatrix(const coder::array<creal_T, 3>& a, const coder::array<creal_T, 3>& b)
{
    return a.size(0) == b.size(0) && a.size(1) == b.size(1) && a.size(2) == b.size(2) &&
           (a.numel() == 0 || std::memcmp(a.data(), b.data(), sizeof(creal_T) * static_cast<std::size_t>(a.numel())) == 0);
}

// The legacy training fields of the configuration, from `kept` when they were
// built for the same bandwidth, chains, shift and inactive subchannels.
template <class Config>
const wlan::internal::LegacyTrainingFields& legacyTraining(ZuvevuriruZedudored* inst, const Config& cfg,
                                                           double cyclicShift, bool inactiveSubchannels,
                                                           wlan::internal::LegacyTrainingFields& kept)
{
    const std::string_view bandwidth = config::view(cfg.ChannelBandwidth);
    const bool same = kept.built && kept.bandwidth == bandwidth && kept.antennas == cfg.NumTransmitAntennas &&
                      sameBits(kept.cyclicShift, cyclicShift) &&
                      kept.inactiveSubchannels == inactiveSubchannels;
    if (!same) {
        kept.built = false;
        wlanLSTF(inst, cfg, kept.lstf);
        wlanLLTF(inst, cfg, kept.lltf);
        kept.bandwidth.assign(bandwidth);
        kept.antennas = cfg.NumTransmitAntennas;
        kept.cyclicShift = cyclicShift;
        kept.inactiveSubchannels = inactiveSubchannels;
        kept.built = true;
    }
    return kept;
}

// The HT-STF and HT-LTF of the configuration, kept from the last PPDU when
// nothing they depend on has changed.
const wlan::internal::HTTrainingFields& htTraining(ZuvevuriruZedudored* inst, const wlanHTConfig& cfg,
                                                   wlan::internal::HTTrainingFields& kept)
{
    const std::string_view bandwidth = config::view(cfg.ChannelBandwidth);
    const std::string_view mapping = config::view(cfg.SpatialMapping);
    const double extension = cfg.effectiveExtensionStreams();
    // The matrix is read by a custom mapping and by the extension streams' mapping only.
    const bool readsMatrix =
        !(mapping == "Direct" || mapping == "Hadamard" || mapping == "Fourier") || !(extension == 0.0);
    const bool same = kept.built && kept.bandwidth == bandwidth && sameBits(kept.spaceTimeStreams, cfg.NumSpaceTimeStreams) &&
                      sameBits(kept.extensionStreams, extension) && sameBits(kept.antennas, cfg.NumTransmitAntennas) &&
                      kept.mapping == mapping && kept.readsMatrix == readsMatrix &&
                      (!readsMatrix || sameMatrix(kept.matrix, cfg.SpatialMappingMatrix));
    if (!same) {
        kept.built = false;
        wlanHTSTF(inst, cfg, kept.htstf);
        wlanHTLTF(inst, cfg, kept.htltf);
        kept.bandwidth.assign(bandwidth);
        kept.spaceTimeStreams = cfg.NumSpaceTimeStreams;
        kept.extensionStreams = extension;
        kept.antennas = cfg.NumTransmitAntennas;
        kept.mapping.assign(mapping);
        kept.readsMatrix = readsMatrix;
        if (readsMatrix) kept.matrix = cfg.SpatialMappingMatrix;
        kept.built = true;
    }
    return kept;
}

// The bits of a double array (column-major), each rounded to 0 or 1.
void roundedBits(const coder::array<double, 2>& bits, coder::array<signed char, 1>& out)
{
    const int n = bits.numel();
    out.set_size(n);
    const double* in = bits.data();
    signed char* to = out.data();
    bool exact = true;
    int i = 0;
#if defined(__SSE2__)
    // Two bits at a time: which are exactly 1, and whether all are 0 or 1.
    const __m128d zero = _mm_setzero_pd();
    const __m128d one = _mm_set1_pd(1.0);
    __m128d allExact = _mm_cmpeq_pd(zero, zero);
    for (; i + 2 <= n; i += 2) {
        const __m128d v = _mm_loadu_pd(in + i);
        const __m128d isOne = _mm_cmpeq_pd(v, one);
        allExact = _mm_and_pd(allExact, _mm_or_pd(_mm_cmpeq_pd(v, zero), isOne));
        const int ones = _mm_movemask_pd(isOne);
        to[i] = static_cast<signed char>(ones & 1);
        to[i + 1] = static_cast<signed char>(ones >> 1);
    }
    exact = _mm_movemask_pd(allExact) == 3;
#endif
    for (; i < n; ++i) {
        const double v = in[i];
        exact &= (v == 0.0) | (v == 1.0);
        to[i] = static_cast<signed char>(v == 1.0);
    }
    if (exact) return;
    for (int i = 0; i < n; ++i) {
        const double b = std::round(in[i]);
        if (b != 0.0 && b != 1.0) refuse("PSDU bit " + std::to_string(i) + " of value " + numberText(in[i]));
        to[i] = static_cast<signed char>(b);
    }
}

void selectBits(const coder::array<signed char, 1>& in, double octets, coder::array<signed char, 1>& out)
{
    wlan::internal::selectPSDUBits(in, 8.0 * octets, out);
}

void finishWaveform(coder::array<creal_T, 2>& waveform, const SymbolLayout& layout, double sampleRate, double idle)
{
    wlan::internal::SymbolLists& lists = layout.toLists();
    wlan::internal::windowWaveform(waveform, lists.lengthList, lists.prefixList, lists.appendedList,
                                   windowLengthOfRate(sampleRate), idle, lists.window);
}

void dsssWaveform(const coder::array<signed char, 1>& bits, const wlanNonHTConfig& cfg, double idleTime,
                  coder::array<creal_T, 2>& waveform)
{
    wlanNonHTConfig info = cfg;
    signed char state[7], sfd[16], signal[8], service[8], length[16];
    coder::array<signed char, 1> sync;
    double numChips = 0.0, duration = 0.0;
    wlan::internal::dsssInfo(info, state, sync, sfd, signal, service, length, numChips, duration);
    coder::array<double, 2> symbolLengths, cpLengths, appendedLengths;
    wlan::internal::dsssSymbolVectors(symbolLengths, cpLengths, appendedLengths);
    const double sampleRate = 11e6;
    const double idle = idleSamplesOfTime(sampleRate, idleTime, 0.0);
    coder::array<signed char, 1> psdu;
    selectBits(bits, cfg.PSDULength, psdu);
    coder::array<creal_T, 1> preamble, header, data;
    wlanNonHTConfig copy = cfg;
    wlan::internal::wlanDSSSPreamble(copy, preamble);
    copy = cfg;
    wlan::internal::wlanDSSSHeader(copy, header);
    copy = cfg;
    wlan::internal::wlanDSSSData(psdu, copy, data);
    sizedForPacket(waveform, numChips, idle, 1);
    PacketWriter writer("DSSS", waveform, static_cast<int>(numChips));
    for (const coder::array<creal_T, 1>* part : {&preamble, &header, &data}) {
        coder::array<creal_T, 2> column;
        column.set_size(part->numel(), 1);
        for (int i = 0; i < part->numel(); ++i) column[i] = (*part)[i];
        writer.append(column, "DSSS part");
    }
    writer.finish();
}

bool isShortGuard(const coder::array<char, 2>& gi)
{
    return std::string_view(gi.data(), static_cast<std::size_t>(gi.numel())) == "Short";
}

// Where the Non-HT and HT generators take the PSDU from: bits that are 0 or 1
// (one element each), of which the first 8 PSDULength are taken as
// selectPSDUBits takes them; or the PSDU's octets, of which the first
// PSDULength are taken.
struct PsduSource {
    const coder::array<signed char, 1>* bits = nullptr;
    std::span<const std::uint8_t> octets;

    // The data field's PSDU of `octetCount` octets, in `view` or `copy` where
    // it is taken from bits.
    wlan::internal::PsduInput take(const char* format, double octetCount, coder::array<signed char, 1>& view,
                                   coder::array<signed char, 1>& copy) const
    {
        if (bits) return wlan::internal::psduBitsInPlace(*bits, 8.0 * octetCount, view, copy);
        if (!(octetCount <= static_cast<double>(octets.size()))) {
            refuse(std::string(format) + ": PSDU of " + std::to_string(octets.size()) + " octets where PSDULength is " +
                   numberText(octetCount));
        }
        return wlan::internal::PsduInput(octets.first(static_cast<std::size_t>(octetCount)));
    }

    // The bits one element each, unpacked into `unpacked` from octets.
    const coder::array<signed char, 1>& elements(coder::array<signed char, 1>& unpacked) const
    {
        if (bits) return *bits;
        const int n = static_cast<int>(octets.size());
        unpacked.set_size(8 * n);
        wlan::internal::bitsOfOctets(octets.data(), n, unpacked.data());
        return unpacked;
    }
};

void nonHTWaveform(ZuvevuriruZedudored* inst, const PsduSource& source, const wlanNonHTConfig& cfg, double idleTime,
                   double scramblerInit, coder::array<creal_T, 2>& waveform)
{
    const wlan::internal::EmptiedOnRefusal refused(waveform);
    const std::string_view modulation(cfg.Modulation.data(), cfg.Modulation.size());
    if (modulation == "DSSS") {
        coder::array<signed char, 1> unpacked;
        dsssWaveform(source.elements(unpacked), cfg, idleTime, waveform);
        return;
    }
    if (modulation != "OFDM") refuse("Non-HT: modulation \"" + std::string(modulation) + "\"");
    if (cfg.InactiveSubchannels) refuse("Non-HT: every subchannel is marked inactive, none is left to transmit");
    if (!(cfg.MCS >= 0.0 && cfg.MCS <= 7.0) || cfg.MCS != std::floor(cfg.MCS)) {
        refuse("Non-HT: MCS " + numberText(cfg.MCS) + " outside 0..7");
    }
    // The L-SIG LENGTH field carries the PSDU length in 12 bits.
    if (!(cfg.PSDULength >= 1.0 && cfg.PSDULength <= 4095.0) || cfg.PSDULength != std::floor(cfg.PSDULength)) {
        refuse("Non-HT: PSDU length " + numberText(cfg.PSDULength) + " outside the L-SIG's 1..4095 octets");
    }
    double padBits = 0.0, numSamples = 0.0, txTime = 0.0, psduLength = 0.0;
    const double nsym = cfg.validate(padBits, numSamples, txTime, psduLength);
    const double bandwidth = wlan::internal::cbwStr2Num(cfg.ChannelBandwidth);
    const std::string_view cbw(cfg.ChannelBandwidth.data(), static_cast<std::size_t>(cfg.ChannelBandwidth.numel()));
    const int numTx = cbw == "CBW10" || cbw == "CBW5" ? 1 : chainCount("Non-HT", "antenna count",
                                                                          cfg.NumTransmitAntennas);
    const double t = bandwidth < 20.0 ? 3200.0 * 20.0 / bandwidth : 3200.0;
    const double sampleRate = bandwidth * 1e6;
    wlan::internal::GeneratorBuffers& kept = wlan::internal::generatorBuffers(inst);
    SymbolLayout layout(bandwidth * 0.001, kept.layout);
    layout.add(10.0 * t * 0.25, 0.0);
    layout.add(2.0 * t + t * 0.5, t * 0.5);
    layout.add(t + t * 0.25, t * 0.25);
    const int preamble = static_cast<int>(layout.total());
    layout.add(t + t * 0.25, t * 0.25, static_cast<int>(nsym));
    const double packet = layout.total();
    const double idle = idleSamplesOfTime(sampleRate, idleTime, windowLengthOfRate(sampleRate));

    sizedForPacket(waveform, packet, idle, numTx);
    coder::array<creal_T, 2> dataView;
    coder::array<creal_T, 2>& data =
        fieldInPlace(waveform, preamble, static_cast<int>(packet) - preamble, dataView, kept.data);
    coder::array<signed char, 1> psduView;
    coder::array<creal_T, 2>& lsig = kept.lsig;
    wlanNonHTData(inst, source.take("Non-HT", psduLength, psduView, kept.psdu), cfg, scramblerInit, data);
    const auto& training = legacyTraining(inst, cfg, cfg.CyclicShifts, cfg.InactiveSubchannels, kept.nonHT);
    wlanLSIG(*inst->getStackData()->pd, cfg, kept.sigScratch, lsig);

    PacketWriter writer("Non-HT", waveform, static_cast<int>(packet));
    writer.append(training.lstf, "L-STF");
    writer.append(training.lltf, "L-LTF");
    writer.append(lsig, "L-SIG");
    writer.appendInPlace(data, "data field");
    writer.finish();
    finishWaveform(waveform, layout, sampleRate, idle);
}

void htWaveform(ZuvevuriruZedudored* inst, const PsduSource& source, const wlanHTConfig& cfg, double idleTime,
                double scramblerInit, coder::array<creal_T, 2>& waveform)
{
    const wlan::internal::EmptiedOnRefusal refused(waveform);
    if (!(cfg.MCS >= 0.0 && cfg.MCS <= 31.0) || cfg.MCS != std::floor(cfg.MCS)) {
        refuse("HT: MCS " + numberText(cfg.MCS) + " outside 0..31");
    }
    double padBits = 0.0, numSamples = 0.0, txTime = 0.0, psduLength = 0.0;
    const double nsym = cfg.validateMCSLengthTxTime(padBits, numSamples, txTime, psduLength);
    requireLSIGReach("HT", txTime);
    const double bandwidth = wlan::internal::cbwStr2Num(cfg.ChannelBandwidth.data());
    const int numTx = chainCount("HT", "antenna count", cfg.NumTransmitAntennas);
    const double numLTF = cfg.numLTFSymbols();
    if (!(numLTF >= 1.0)) {
        refuse("HT: no HT-LTF count for " + numberText(cfg.NumSpaceTimeStreams) + " space-time and " +
               numberText(cfg.NumExtensionStreams) + " extension streams");
    }
    const bool shortGuard = isShortGuard(cfg.GuardInterval);
    const double sampleRate = bandwidth * 1e6;
    wlan::internal::GeneratorBuffers& kept = wlan::internal::generatorBuffers(inst);
    SymbolLayout layout(bandwidth * 0.001, kept.layout);
    layout.add(8000.0, 0.0);
    layout.add(8000.0, 1600.0);
    layout.add(4000.0, 800.0);
    layout.add(4000.0, 800.0, 2);
    layout.add(4000.0, 0.0);
    layout.add(4000.0, 800.0, static_cast<int>(numLTF));
    const int preamble = static_cast<int>(layout.total());
    layout.add(shortGuard ? 3600.0 : 4000.0, shortGuard ? 400.0 : 800.0, static_cast<int>(nsym));
    const double packet = layout.total();
    const double idle = idleSamplesOfTime(sampleRate, idleTime, windowLengthOfRate(sampleRate));

    sizedForPacket(waveform, packet, idle, numTx);
    coder::array<creal_T, 2> dataView;
    coder::array<creal_T, 2>& data =
        fieldInPlace(waveform, preamble, static_cast<int>(packet) - preamble, dataView, kept.data);
    coder::array<creal_T, 2>& lsig = kept.lsig;
    coder::array<creal_T, 2>& htsig = kept.sig;
    if (cfg.PSDULength > 0.0) {
        coder::array<signed char, 1> psduView;
        wlanHTData(inst, source.take("HT", psduLength, psduView, kept.psdu), cfg, scramblerInit, data);
    } else {
        data.set_size(0, 0);  // no data field
    }
    const auto& training = legacyTraining(inst, cfg, cfg.PreHTCyclicShifts, false, kept.ht);
    wlanLSIG(*inst->getStackData()->pd, cfg, kept.sigScratch, lsig);
    wlanHTSIG(*inst->getStackData()->pd, cfg, kept.sigScratch, htsig);
    const auto& htFields = htTraining(inst, cfg, kept.htTraining);

    PacketWriter writer("HT", waveform, static_cast<int>(packet));
    writer.append(training.lstf, "L-STF");
    writer.append(training.lltf, "L-LTF");
    writer.append(lsig, "L-SIG");
    writer.append(htsig, "HT-SIG");
    writer.append(htFields.htstf, "HT-STF");
    writer.append(htFields.htltf, "HT-LTF");
    writer.appendInPlace(data, "data field");
    writer.finish();
    finishWaveform(waveform, layout, sampleRate, idle);
}

// A waveform from bits given as numbers: each rounded to a bit element first.
template <class Config>
void waveformOfNumbers(ZuvevuriruZedudored* inst, const coder::array<double, 2>& bits, const Config& cfg,
                       double idleTime, double scramblerInit, coder::array<creal_T, 2>& waveform)
{
    const wlan::internal::EmptiedOnRefusal refused(waveform);
    coder::array<signed char, 1> inputBits;
    roundedBits(bits, inputBits);
    wlanWaveformGenerator(inst, inputBits, cfg, idleTime, scramblerInit, waveform);
}

}  // namespace

void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<double, 2>& bits,
                           const wlanNonHTConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform)
{
    waveformOfNumbers(inst, bits, cfg, idleTime, scramblerInit, waveform);
}

void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<signed char, 1>& inputBits,
                           const wlanNonHTConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform)
{
    nonHTWaveform(inst, PsduSource{&inputBits, {}}, cfg, idleTime, scramblerInit, waveform);
}

void wlanWaveformGenerator(ZuvevuriruZedudored* inst, std::span<const std::uint8_t> psduOctets,
                           const wlanNonHTConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform)
{
    nonHTWaveform(inst, PsduSource{nullptr, psduOctets}, cfg, idleTime, scramblerInit, waveform);
}

void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<double, 2>& bits, const wlanHTConfig& cfg,
                           double idleTime, double scramblerInit, coder::array<creal_T, 2>& waveform)
{
    waveformOfNumbers(inst, bits, cfg, idleTime, scramblerInit, waveform);
}

void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<signed char, 1>& inputBits,
                           const wlanHTConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform)
{
    htWaveform(inst, PsduSource{&inputBits, {}}, cfg, idleTime, scramblerInit, waveform);
}

void wlanWaveformGenerator(ZuvevuriruZedudored* inst, std::span<const std::uint8_t> psduOctets,
                           const wlanHTConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform)
{
    htWaveform(inst, PsduSource{nullptr, psduOctets}, cfg, idleTime, scramblerInit, waveform);
}

void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 1>& bits,
                           const wlanVHTConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform)
{
    const wlan::internal::EmptiedOnRefusal refused(waveform);
    wlan::internal::GeneratorBuffers& kept = wlan::internal::generatorBuffers(inst);
    wlan::internal::VHTGeneratorScratch& w = kept.vhtScratch;
    coder::array<double, 2>& psduLength = w.psduLength;
    double txTime = 0.0, ldpcExtra = 0.0;
    const double nsym = cfg.validateMCSLengthTxTime(w.padBits, psduLength, txTime, ldpcExtra);
    requireLSIGReach("VHT", txTime);
    for (int u = 0; u < cfg.MCS.numel(); ++u) {
        const double m = cfg.MCS[u];
        if (!(m >= 0.0 && m <= 9.0) || m != std::floor(m)) refuse("VHT: MCS " + numberText(m) + " outside 0..9");
    }
    // One bit vector serves every user.
    const int users = bits.numel() == 1 ? chainCount("VHT", "user count", cfg.NumUsers) : bits.numel();
    coder::array<double, 2>& scrambler = w.scrambler;
    scrambler.set_size(1, users);
    for (int u = 0; u < users; ++u) scrambler[u] = scramblerInit;
    const double bandwidth = wlan::internal::cbwStr2Num(cfg.ChannelBandwidth);
    const int numTx = chainCount("VHT", "antenna count", cfg.NumTransmitAntennas);
    double totalSTS = 0.0;
    for (int u = 0; u < cfg.NumSpaceTimeStreams.numel(); ++u) totalSTS += cfg.NumSpaceTimeStreams[u];
    if (!(totalSTS >= 1.0 && totalSTS <= 8.0) || totalSTS != std::floor(totalSTS)) {
        refuse("VHT: " + numberText(totalSTS) + " space-time streams in total, outside 1..8");
    }
    const int nsts = static_cast<int>(totalSTS);
    static constexpr int kLTFs[8] = {1, 2, 4, 4, 6, 6, 8, 8};
    const bool shortGuard = isShortGuard(cfg.GuardInterval);
    const double sampleRate = bandwidth * 1e6;
    SymbolLayout layout(bandwidth * 0.001, kept.layout);
    layout.add(8000.0, 0.0);
    layout.add(8000.0, 1600.0);
    layout.add(4000.0, 800.0);
    layout.add(4000.0, 800.0, 2);
    layout.add(4000.0, 0.0);
    layout.add(4000.0, 800.0, kLTFs[nsts - 1]);
    layout.add(4000.0, 800.0);
    const int preamble = static_cast<int>(layout.total());
    layout.add(shortGuard ? 3600.0 : 4000.0, shortGuard ? 400.0 : 800.0, static_cast<int>(nsym));
    const double packet = layout.total();
    const double idle = idleSamplesOfTime(sampleRate, idleTime, windowLengthOfRate(sampleRate));

    bool anyData = false;
    for (int u = 0; u < cfg.APEPLength.numel(); ++u) anyData = anyData || cfg.APEPLength[u] > 0.0;
    coder::array<creal_T, 2>& lsig = kept.lsig;
    // The data field is modulated straight into its rows of every chain.
    sizedForPacket(waveform, packet, idle, numTx);
    bool dataWritten = false;
    if (anyData) {
        if (psduLength.numel() < users) {
            refuse("VHT: PSDU lengths of " + std::to_string(psduLength.numel()) + " users for " +
                   std::to_string(users) + " users' bits");
        }
        coder::array<cell_wrap_10, 2>& psdus = w.psdus;
        wlan::internal::userPSDUBitsInPlace(bits, psduLength, users, psdus, w.psduCopies);
        const wlan::internal::ChainRows rows{waveform.data() + preamble, static_cast<int>(packet) - preamble, numTx,
                                             waveform.size(0)};
        dataWritten = wlanVHTData(inst, psdus, cfg, scrambler, rows);
    }
    const auto& training = legacyTraining(inst, cfg, cfg.PreVHTCyclicShifts, false, kept.vht);
    wlanLSIG(*inst->getStackData()->pd, cfg, kept.sigScratch, lsig);
    // VHT-SIG-A, VHT-STF, VHT-LTF and VHT-SIG-B are read where they are kept.
    const coder::array<creal_T, 2>& vhtsiga = keptVHTSIGA(*inst->getStackData()->pd, cfg, kept.sigScratch, kept.sig);
    const coder::array<creal_T, 2>& vhtstf = keptVHTSTF(*inst->getStackData()->pd, cfg, w.fields);
    const coder::array<creal_T, 2>& vhtltf = keptVHTLTF(*inst->getStackData()->pd, cfg, w.fields);
    const coder::array<creal_T, 2>& vhtsigb = keptVHTSIGB(*inst->getStackData()->pd, cfg, w.fields);

    PacketWriter writer("VHT", waveform, static_cast<int>(packet));
    writer.append(training.lstf, "L-STF");
    writer.append(training.lltf, "L-LTF");
    writer.append(lsig, "L-SIG");
    writer.append(vhtsiga, "VHT-SIG-A");
    writer.append(vhtstf, "VHT-STF");
    writer.append(vhtltf, "VHT-LTF");
    writer.append(vhtsigb, "VHT-SIG-B");
    if (dataWritten) writer.takeWritten(preamble, static_cast<int>(packet) - preamble, "data field");
    writer.finish();
    finishWaveform(waveform, layout, sampleRate, idle);
}

}  // namespace ZD
