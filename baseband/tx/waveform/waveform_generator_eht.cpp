#include "baseband/tx/waveform/waveform_generator_eht.h"

#include <array>
#include <stdexcept>
#include <string>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/eht_config_work.h"
#include "baseband/config/parameters/timing_eht.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/data_eht/eht_data.h"
#include "baseband/tx/fields_eht/eht_field_checks.h"
#include "baseband/tx/waveform/emptied_on_refusal.h"
#include "baseband/tx/waveform/generator_buffers.h"
#include "baseband/tx/waveform/he_eht_packet.h"
#include "baseband/tx/waveform/waveform_generator_he_eht_preambles.h"

namespace ZD {

namespace {

using namespace wlan::internal;

// The per-user PSDU lengths, refused when a user's coding is unresolved.
template <typename Config>
void psduLengthsOf(ZuvevuriruZedudored* inst, const char* format, const Config& cfg, coder::array<double, 2>& lengths,
                   bool& hasData)
{
    ehtCheckedStreams(cfg.maxSpaceTimeStreamsPerRU(), [&] { return std::string(format) + " streams of an RU"; });
    if (!cfg.validateConfig(lengths, ehtConfigWork(inst))) {
        throw std::invalid_argument(std::string(format) + ": a user's channel coding is neither BCC nor LDPC");
    }
    hasData = false;
    for (int u = 0; u < lengths.numel(); ++u) hasData = hasData || lengths[u] > 0.0;
}

// Preamble, data and packet extension of an EHT packet whose PSDU list is
// ready (psdus null without data).
template <typename Config>
void ehtWaveform(const char* format, ZuvevuriruZedudored* inst, const Config& cfg,
                 const coder::array<cell_wrap_10, 2>* psdus, const coder::array<double, 2>& scrambler,
                 double idleTime, EhtPreamble& f, coder::array<creal_T, 2>& waveform)
{
    HeEhtSymbolLists& lists = keptPreambles(inst).packet.symbols;
    EhtTimingParameters t;
    const double packet =
        ehtPacketSamplesPerSymbol(cfg, lists.lengths, lists.prefixes, lists.appended, t, ehtConfigWork(inst));
    const double bandwidth = cbwStr2Num(cfg.ChannelBandwidth);
    const double k = bandwidth * 0.001;
    HeEhtPacketShape shape;
    shape.packetRows = wholeSamples(format, "the packet", 1.0, packet);
    shape.dataSymbolRows = wholeSamples(format, "a data symbol", k, t.SymbolDuration);
    shape.dataGuardRows = wholeSamples(format, "the guard interval", k, t.GuardIntervalData);
    shape.ltfSymbolRows = wholeSamples(format, "an EHT-LTF symbol", k, t.DurationEHTLTFSymbol);
    shape.extensionRows = wholeSamples(format, "the packet extension", k, t.DurationPacketExtension);
    const int chains = transmitChains(format, cfg.NumTransmitAntennas);

    coder::array<creal_T, 2>& data = generatorBuffers(inst).data;  // read only when there is data
    updateEhtPreamble(inst, cfg, f);
    const std::array<const coder::array<creal_T, 2>*, 8> preamble{&f.lstf, &f.lltf, &f.lsig, &f.lsig,
                                                                   &f.usig, &f.sig,  &f.stf,  &f.ltf};
    ChainRows inPlace;
    if (psdus != nullptr) {
        // Modulated straight into its rows of the waveform.
        inPlace = heEhtDataRowsInPlace(format, preamble, shape, bandwidth * 1e6, idleTime, chains, waveform);
        ehtData(inst, *psdus, cfg, scrambler, data, inPlace.first ? &inPlace : nullptr);
    }
    buildHeEhtWaveform(format, preamble, f.ltf, psdus != nullptr ? &data : nullptr, inPlace.first != nullptr, shape,
                       lists, bandwidth * 1e6, idleTime, chains, waveform);
}

}  // namespace

void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 1>& bits,
                           const c_wlanEHTMUConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform)
{
    const wlan::internal::EmptiedOnRefusal refused(waveform);
    const char* format = "EHT MU";
    HeEhtPacketLists& kept = keptPreambles(inst).packet;
    coder::array<double, 2>& lengths = kept.psduLengths;
    bool hasData = false;
    psduLengthsOf(inst, format, cfg, lengths, hasData);
    coder::array<cell_wrap_10, 2>& psdus = kept.psdus;
    coder::array<double, 2>& scrambler = kept.scrambler;
    if (hasData) userPSDUs(format, bits, cfg.User.numel(), lengths, scramblerInit, psdus, kept.psduCopies, scrambler);
    ehtWaveform(format, inst, cfg, hasData ? &psdus : nullptr, scrambler, idleTime, keptPreambles(inst).ehtMU,
                waveform);
}

void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<signed char, 1>& bits,
                           const d_wlanEHTMUConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform)
{
    const wlan::internal::EmptiedOnRefusal refused(waveform);
    const char* format = "EHT SU";
    HeEhtPacketLists& kept = keptPreambles(inst).packet;
    coder::array<double, 2>& lengths = kept.psduLengths;
    bool hasData = false;
    psduLengthsOf(inst, format, cfg, lengths, hasData);
    coder::array<cell_wrap_10, 2>& psdus = kept.psdus;
    coder::array<double, 2>& scrambler = kept.scrambler;
    if (hasData) {
        if (bits.numel() == 0) throw std::invalid_argument(std::string(format) + ": no PSDU bits given");
        coder::array<cell_wrap_10, 1>& given = kept.given;
        given.set_size(1);
        given[0].f1.set(const_cast<signed char*>(bits.data()), bits.numel());
        userPSDUs(format, given, cfg.User.numel(), lengths, scramblerInit, psdus, kept.psduCopies, scrambler);
    }
    ehtWaveform(format, inst, cfg, hasData ? &psdus : nullptr, scrambler, idleTime, keptPreambles(inst).ehtSU,
                waveform);
}

}  // namespace ZD
