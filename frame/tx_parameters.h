#pragma once
// How a frame is to be transmitted: PPDU format, bandwidth, per-user MCS, streams and coding,
// guard interval, sounding and HE options, padding times, resampling and optional precoding.

#include "frame/frame_enums.h"
#include "frame/front_end_mode_preset.h"
#include "frame/signal_matrix.h"

#include <array>
#include <complex>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TxPrecodingParameters {
public:
    SignalMatrix<std::complex<double>> precodingMatrix;
    double distance = 0;  // transmission distance simulated by precoding the HT/VHT/HE portion
    SignalMatrix<std::complex<double>> auxiliaryMatrix;  // read by the front end only
    uint8_t auxiliaryFlag = 1;                           // read by the front end only
    std::vector<std::array<double, 3>> positions;        // read by the front end only
    uint64_t auxiliaryValue1 = 0;                        // read by the front end only
    uint64_t auxiliaryValue2 = 0;                        // read by the front end only
};

struct ZuvevuriruFrameTxParameters {
    std::shared_ptr<FrontEndModePreset> preset = FrontEndModePreset::DEFAULT;  // the preset last applied
    bool NDPFrame = false;
    PacketFormatEnum frameFormat = PacketFormatEnum::PacketFormat_HT;
    std::vector<uint8_t> mcs = {0};     // per user
    std::vector<uint8_t> numSTS = {1};  // per user
    double frontEndDouble1 = 1.0;
    uint16_t txcm = 1;  // Tx chain mask
    ChannelBandwidthEnum cbw = ChannelBandwidthEnum::CBW_20;
    GuardIntervalEnum guardInterval = GuardIntervalEnum::GI_800;
    std::vector<ChannelCodingEnum> coding = {ChannelCodingEnum::BCC};  // per user
    bool preferAMPDU = false;      // aggregate the fragments of a split frame
    uint8_t numExtraSounding = 0;  // extension spatial streams
    bool forceSounding = true;     // sounding flag of HT PPDUs
    double prefixPaddingTime = 8e-6;  // seconds
    double frontEndDouble2 = 4e-6;
    double postfixPaddingTime = 0;  // seconds
    uint8_t frontEndByte1 = 39;
    uint64_t frontEndValue1 = 0;
    uint64_t frontEndValue2 = 0;
    std::optional<double> txPowerScale;
    // Tx sampling rate. The default is in Hz (20 MHz); applyPreset copies the preset's rate, which
    // is in MHz, unchanged, so after applyPreset the value is in MHz. The front end interprets it.
    double samplingRate = 20000000.0;
    double frontEndDouble3 = 0;
    double frontEndDouble4 = 0;
    double resampleRatio = 1.0;
    double distance = 0;
    uint8_t frontEndByte2 = 0;
    uint8_t frontEndByte3 = 0;
    std::vector<uint8_t> frontEndByteList = {0};
    bool txHEExtendedRange = false;
    bool heHighDoppler = false;
    uint8_t heMidamblePeriodicity = 10;  // 10 or 20
    uint8_t heSetting = 4;
    bool precodingForPreHE = false;
    uint8_t frontEndByte4 = 0;
    uint8_t ehtSetting = 4;
    std::optional<TxPrecodingParameters> precoding;

    // e.g. "tx_param[preset=DEFAULT, type=HT, CBW=20, MCS=0, numSTS=1, Coding=BCC, GI=0.8us,
    // numESS=0, sounding(11n)=1, prefix=8us, postfix=0us]"
    std::string toString() const;

    // Applies the preset of that exact name; throws std::invalid_argument with the preset listing
    // when there is none, leaving the parameters unchanged.
    void applyPreset(const std::string& presetName);
    // Records the preset; a preset with a complete Tx side also sets sampling rate, bandwidth,
    // format, coding and resample ratio, and the 3.2 us guard interval for HE and EHT formats.
    void applyPreset(const std::shared_ptr<FrontEndModePreset>& preset);
};
