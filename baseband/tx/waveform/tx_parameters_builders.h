// Builders that turn one packet's transmit parameters into the format
// configuration the waveform generators consume: texts from the enumerations,
// the spatial mapping, and a precoding steering matrix as the "Custom"
// mapping when precoding is active. A value outside the format's tables
// throws std::invalid_argument naming it, before the configuration is used.
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"
#include "baseband/numeric/baseband_enums.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/tx/waveform/precoding_parameters.h"

class ZuvevuriruZedudored;

// The per-user lists a VHT configuration is built from, kept by the caller so
// that a warm builder of the same user count allocates nothing for them.
struct VHTConfigLists {
    ZD::coder::array<ZD::TextCell, 2> codings;
    ZD::coder::array<double, 2> positions;
};

class b_TxParameters {
public:
    static void makeNonHTConfig(const ZD::coder::array<double, 2>& mcs, double numTxAntennas, CBWEnum cbw,
                                double psduLength, ZD::wlanNonHTConfig& cfg);
    // Entry 0 of numSTS is capped at 4 in the caller's list.
    static void makeHTConfig(ZuvevuriruZedudored* inst, const ZD::coder::array<double, 2>& mcs,
                             ZD::coder::array<double, 2>& numSTS, double numTxAntennas, CBWEnum cbw, GIEnum gi,
                             const ZD::coder::array<CodingSchemeEnum, 2>& coding, double numESS,
                             bool forceSounding, PrecodingParameters& precoding,
                             const ZD::coder::array<double, 2>& mpduLengths, ZD::wlanHTConfig& cfg);
    static void makeVHTConfig(const ZD::coder::array<double, 2>& mcs, const ZD::coder::array<double, 2>& numSTS,
                              double numTxAntennas, CBWEnum cbw, GIEnum gi,
                              const ZD::coder::array<CodingSchemeEnum, 2>& coding, double numESS, double groupID,
                              PrecodingParameters& precoding, ZD::wlanVHTConfig& cfg);
    static void makeVHTConfig(const ZD::coder::array<double, 2>& mcs, const ZD::coder::array<double, 2>& numSTS,
                              double numTxAntennas, CBWEnum cbw, GIEnum gi,
                              const ZD::coder::array<CodingSchemeEnum, 2>& coding, double numESS, double groupID,
                              PrecodingParameters& precoding, VHTConfigLists& lists, ZD::wlanVHTConfig& cfg);
    static void makeHESUConfig(ZuvevuriruZedudored* inst, const ZD::coder::array<double, 2>& mcs,
                               const ZD::coder::array<double, 2>& numSTS, double numTxAntennas, CBWEnum cbw,
                               GIEnum gi, const ZD::coder::array<CodingSchemeEnum, 2>& coding, double numESS,
                               bool extendedRange, bool highDoppler, double midamblePeriodicity, double heLTFType,
                               bool precodingForPreHE, PrecodingParameters& precoding, ZD::wlanHESUConfig& cfg);
    static void makeHEMUConfig(const ZD::coder::array<double, 2>& mcs, const ZD::coder::array<double, 2>& numSTS,
                               double numTxAntennas, GIEnum gi, const ZD::coder::array<CodingSchemeEnum, 2>& coding,
                               const ZD::coder::array<double, 2>& allocationIndex, double heLTFType, double sigBMCS,
                               ZD::wlanHEMUConfig& cfg);
    static void makeEHTSUConfig248(ZuvevuriruZedudored* inst, const ZD::coder::array<double, 2>& mcs,
                                   const ZD::coder::array<double, 2>& numSTS, double numTxAntennas, CBWEnum cbw,
                                   GIEnum gi, const ZD::coder::array<CodingSchemeEnum, 2>& coding,
                                   double numExtraLTFSymbols, bool ehtDUPMode, double ehtLTFType,
                                   const PrecodingParameters& precoding, ZD::d_wlanEHTMUConfig& cfg);
    static void makeEHTSUConfig1632(ZuvevuriruZedudored* inst, const ZD::coder::array<double, 2>& mcs,
                                    const ZD::coder::array<double, 2>& numSTS, double numTxAntennas, CBWEnum cbw,
                                    GIEnum gi, double numExtraLTFSymbols, bool ehtDUPMode, double ehtLTFType,
                                    const PrecodingParameters& precoding, ZD::d_wlanEHTMUConfig& cfg);
    static void makeEHTMUConfig(ZuvevuriruZedudored* inst, const ZD::coder::array<double, 2>& mcs,
                                const ZD::coder::array<double, 2>& numSTS, double numTxAntennas, GIEnum gi,
                                const ZD::coder::array<CodingSchemeEnum, 2>& coding, double numExtraLTFSymbols,
                                const ZD::coder::array<double, 2>& allocationIndex, double ehtSIGMCS,
                                bool ehtDUPMode, double ehtLTFType, ZD::c_wlanEHTMUConfig& cfg);
};
