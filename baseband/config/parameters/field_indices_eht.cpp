#include "baseband/config/parameters/field_indices_eht.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_eht.h"
#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/config/parameters/timing_eht.h"
#include "baseband/config/parameters/ltf_symbol_counts.h"

#include <cmath>
#include <cstdint>

namespace ZD {

namespace {

unsigned int toIndex(double v)
{
    if (!(std::isfinite(v) && v >= 0.0)) return 0;
    return static_cast<unsigned int>(static_cast<std::uint64_t>(std::round(v)));
}

// Fields laid one after the other from sample 1.
class Chain {
public:
    explicit Chain(double density) : w_(density) {}

    void pair(FieldPair& out, double durationNs)
    {
        const double start = end_ + 1.0;
        end_ += durationNs * w_;
        out[0] = toIndex(start);
        out[1] = toIndex(end_);
    }
    void rows(FieldRows& out, bool present, double durationNs)
    {
        if (!present) {
            out.set_size(0, 2);
            return;
        }
        const double start = end_ + 1.0;
        end_ += durationNs * w_;
        out.set_size(1, 2);
        out[0] = toIndex(start);
        out[1] = toIndex(end_);
    }

    // One row [s, s - 1] at the next sample.
    void emptyRow(FieldRows& out)
    {
        out.set_size(1, 2);
        out[0] = toIndex(end_ + 1.0);
        out[1] = toIndex(end_);
    }

private:
    double w_;
    double end_ = 0.0;
};

}  // namespace

void wlanFieldIndices(const d_wlanEHTMUConfig& cfg, FieldPair& lstf, FieldPair& lltf, FieldPair& lsig,
                      FieldPair& rlsig, FieldPair& usig, FieldPair& ehtsig, FieldPair& ehtstf, FieldPair& ehtltf,
                      FieldRows& data, FieldRows& packetExtension)
{
    wlan::internal::EhtTimingParameters t;
    wlan::internal::ehtTimingRelatedConstants(cfg.GuardInterval, cfg.EHTLTFType, t);
    wlan::internal::EhtSigCodingInfo sig;
    coder::array<cell_wrap_7, 2> lists;
    wlan::internal::ehtSIGCodingInfoLocal(&cfg, sig, lists);
    const double numLTF =
        wlan::internal::numDataLTFSymbols(std::trunc(cfg.maxSpaceTimeStreamsPerRU())) + cfg.NumExtraLTFSymbols;
    coder::array<double, 2> lengths;
    double txTime, packetExtensionUs;
    const double nsym = cfg.validateMCSLength(lengths, txTime, packetExtensionUs);

    Chain c(wlan::internal::cbwStr2Num(cfg.ChannelBandwidth) * 0.001);
    c.pair(lstf, t.DurationLSTF);
    c.pair(lltf, t.DurationLLTF);
    c.pair(lsig, t.DurationLSIG);
    c.pair(rlsig, t.DurationRLSIG);
    c.pair(usig, t.DurationUSIG);
    c.pair(ehtsig, t.DurationEHTSIGSymbol * sig.NumEHTSIGSymbols);
    c.pair(ehtstf, t.DurationEHTSTF);
    c.pair(ehtltf, t.DurationEHTLTFSymbol * numLTF);
    c.rows(data, nsym != 0.0, nsym * t.SymbolDuration);
    c.rows(packetExtension, packetExtensionUs != 0.0, packetExtensionUs * 1000.0);
}

void wlanFieldIndices(const wlanEHTRecoveryConfig& cfg, FieldPair& lstf, FieldPair& lltf, FieldPair& lsig,
                      FieldPair& rlsig, FieldPair& usig, FieldRows& ehtsig, FieldRows& ehtstf, FieldRows& ehtltf,
                      FieldRows& data, FieldRows& packetExtension)
{
    using wlan::type::EHTPPDUType;
    const EHTPPDUType type = cfg.get_PPDUType();
    bool complete;
    if (type == EHTPPDUType::NDP) {
        complete = cfg.NumEHTSIGSymbols != -1.0 && cfg.GuardInterval != -1.0 && cfg.EHTLTFType != -1.0 &&
                   cfg.NumEHTLTFSymbols != -1.0;
    } else {
        complete = type != EHTPPDUType::Undetermined && cfg.PreFECPaddingFactor != -1.0 &&
                   cfg.NumEHTLTFSymbols != -1.0 && cfg.LSIGLength != -1.0 && cfg.PEDisambiguity != -1.0 &&
                   cfg.LDPCExtraSymbol != -1.0 && cfg.GuardInterval != -1.0 && cfg.EHTLTFType != -1.0 &&
                   cfg.NumEHTSIGSymbols != -1.0;
    }
    wlan::internal::EhtTimingParameters t;
    wlan::internal::ehtTimingRelatedConstants(complete ? cfg.GuardInterval : 3.2, complete ? cfg.EHTLTFType : 4.0, t);

    Chain c(wlan::internal::cbwStr2Num(cfg.ChannelBandwidth) * 0.001);
    c.pair(lstf, t.DurationLSTF);
    c.pair(lltf, t.DurationLLTF);
    c.pair(lsig, t.DurationLSIG);
    c.pair(rlsig, t.DurationRLSIG);
    c.pair(usig, t.DurationUSIG);
    const bool sigKnown = complete || cfg.NumEHTSIGSymbols != -1.0;
    c.rows(ehtsig, sigKnown, t.DurationEHTSIGSymbol * cfg.NumEHTSIGSymbols);
    c.rows(ehtstf, sigKnown, t.DurationEHTSTF);
    if (complete) {
        cfg.validateEHTLTFGI();
        c.rows(ehtltf, true, t.DurationEHTLTFSymbol * cfg.NumEHTLTFSymbols);
        double txTime, packetExtensionUs;
        const double nsym = cfg.validateLength(txTime, packetExtensionUs);
        // A corrupt L-SIG length can give a negative count: no data then.
        c.rows(data, nsym > 0.0, nsym * t.SymbolDuration);
        c.rows(packetExtension, packetExtensionUs > 0.0, packetExtensionUs * 1000.0);
        return;
    }
    if (cfg.GuardInterval == -1.0) {
        c.rows(ehtltf, false, 0.0);
    } else {
        c.emptyRow(ehtltf);
    }
    c.rows(data, false, 0.0);
    c.rows(packetExtension, false, 0.0);
}

}  // namespace ZD
