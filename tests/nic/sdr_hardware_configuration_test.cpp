// Parsing radio options into the settings tree and applying the tree to a
// virtual radio, checked against the radio's log of setter calls.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <boost/lexical_cast.hpp>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/signal_file.h"
#include "scratch_folder.h"
#include "frame/front_end_mode_preset.h"
#include "nic/csi_live_plotter.h"
#include "nic/sdr_hal_configuration.h"
#include "nic_test_support.h"
#include "platform/vornique/global_preference.h"

using boost::property_tree::ptree;

namespace {

std::string hz(double value) { return fmt::format("{}", value); }

// A fresh virtual SDR NIC with the given hardware and an empty call log.
struct Radio {
    std::shared_ptr<AbstractNIC> nic;
    std::shared_ptr<VirtualSDR> sdr;
    std::shared_ptr<SDRHALConfiguration> configuration;

    explicit Radio(const VirtualSDRHardware& hardware = {}) {
        static std::atomic<int> next{800};
        nic = nic_test::nicOn("virtualsdr" + std::to_string(next++), 5180e6);
        sdr = nic_test::virtualRadioOf(nic);
        sdr->setHardware(hardware);
        sdr->clearRecordedCalls();
        configuration = std::dynamic_pointer_cast<SDRHALConfiguration>(nic->getConfiguration());
    }
    std::vector<std::string> run(const std::string& options) {
        configuration->parseAndExecuteCommands(options);
        return sdr->getRecordedCalls();
    }
    bool called(const std::string& call) const {
        const auto calls = sdr->getRecordedCalls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    bool calledAny(const std::string& prefix) const {
        for (const auto& call : sdr->getRecordedCalls())
            if (call.rfind(prefix + "(", 0) == 0) return true;
        return false;
    }
};

Radio& parserRadio() {
    static Radio radio;
    return radio;
}

ptree settingsOf(const std::string& options) { return parserRadio().configuration->parseToSettings(options); }

TEST(SDRHardwareConfiguration, NICsOfVirtualRadiosCarryTheConfiguration) {
    Radio radio;
    ASSERT_NE(radio.configuration, nullptr);
    EXPECT_EQ(radio.configuration->getHALOptions(), SDRHALConfiguration::HALOptionsDescription());
    EXPECT_EQ(radio.nic->getAllNICOptions().front(), SDRHALConfiguration::HALOptionsDescription());
}

TEST(SDRHardwareConfiguration, EmptySentenceGivesTheDefaultTree) {
    const auto tree = settingsOf("");
    const std::pair<const char*, const char*> expected[] = {
        {"preset", "DEFAULT"},     {"preset-default", "true"}, {"tx-channel", "0"},         {"tx-channel-default", "true"},
        {"rx-channel", "0"},       {"rx-channel-default", "true"}, {"freq", "2412"},        {"freq-default", "true"},
        {"tx-ant", "TX/RX"},       {"rx-ant", "TX/RX"},        {"clock-source", "internal"}, {"agc", "false"},
        {"mt", "1"},               {"txpower-default", "true"}, {"rx-gain-default", "true"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(tree.get<std::string>(key, "<missing>"), value) << key;
    const std::pair<const char*, double> numbers[] = {{"rate", 20},   {"rx-resample-ratio", 1}, {"tx-resample-ratio", 1},
                                                      {"rx-cbw", 20}, {"tx-cbw", 20},          {"txpower", 0.75},
                                                      {"rx-gain", 0.65}};
    for (const auto& [key, value] : numbers) EXPECT_DOUBLE_EQ(tree.get<double>(key, -1), value) << key;
    for (const char* key : {"tx-freq", "split", "plot", "tx-to-file", "tx-iq-mismatch-mag", "source-address-filter"})
        EXPECT_EQ(tree.count(key), 0U) << key;
}

TEST(SDRHardwareConfiguration, PresetNamesAndTheirLogLine) {
    nic_test::LogCapture log;
    EXPECT_EQ(settingsOf("").get<std::string>("preset"), "DEFAULT");
    EXPECT_TRUE(log.contains("Applying the default preset [DEFAULT] for <"));
    const auto tree = settingsOf("--preset tr_cbw_20_ht");
    EXPECT_EQ(tree.get<std::string>("preset"), "TR_CBW_20_HT");
    EXPECT_FALSE(tree.get<bool>("preset-default"));
    EXPECT_TRUE(log.contains("Applying preset [TR_CBW_20_HT] for <"));
    EXPECT_FALSE(log.contains("Applying the default preset [TR_CBW_20_HT]"));
    EXPECT_TRUE(log.contains("Preset details for [TR_CBW_20_HT]:"));
    EXPECT_TRUE(log.contains("  Tx CBW: 20.000000"));
    try {
        settingsOf("-p nosuch");
        ADD_FAILURE() << "an unknown preset was accepted";
    } catch (const std::invalid_argument& e) {
        // One line with every accepted name.
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("invalid frontend mode preset name: NOSUCH; accepted: DEFAULT, ", 0), 0U) << message;
        for (const auto& [name, preset] : FrontEndModePreset::getPresetMap())
            EXPECT_NE(message.find(name), std::string::npos) << name;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    EXPECT_THROW(settingsOf("--resampling rx_20_25 nosuch"), std::invalid_argument);
}

TEST(SDRHardwareConfiguration, SentencesBecomeSettings) {
    struct Case {
        const char* options;
        std::vector<std::pair<const char*, const char*>> texts;
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {"--resampling rx_20_25 tx_40_50", {{"rate", "50"}, {"rx-cbw", "20"}, {"tx-cbw", "40"}}, {}},
        {"--resampling rx_20_25 tx_40_50 --rate 100e6", {{"rate", "100e6"}}, {}},
        {"--txcm 6", {{"tx-channel", "1,2"}, {"tx-channel-default", "false"}}, {}},
        {"--txcm 6 --tx-channel 3", {{"tx-channel", "3"}, {"tx-channel-default", "false"}}, {}},
        {"--txcm 0", {{"tx-channel", ""}}, {}},
        {"--rxcm 2147483649", {{"rx-channel", "0,31"}, {"rx-channel-default", "false"}}, {}},
        {"--tx-to-file capture", {{"tx-to-file", "capture.bbsignals"}}, {}},
        // Every file option adds the extension only when the name lacks it.
        {"--tx-from-file a.bbsignals", {{"tx-from-file", "a.bbsignals"}}, {}},
        {"--tx-from-file a", {{"tx-from-file", "a.bbsignals"}}, {}},
        {"--rx-to-file r.bbsignals", {{"rx-to-file", "r.bbsignals"}}, {}},
        {"--rx-from-file a.bbsignals", {{"rx-from-file", "a.bbsignals"}}, {}},
        {"--rx-from-file a", {{"rx-from-file", "a.bbsignals"}}, {}},
        {"--tx-iq-mismatch 1.5,15", {{"tx-iq-mismatch-mag", "1.5"}, {"tx-iq-mismatch-phase", "15"}}, {}},
        {"--rx-iq-mismatch 1.5,,15", {{"rx-iq-mismatch-mag", "1.5"}, {"rx-iq-mismatch-phase", "15"}}, {}},
        {"--split --merge --bypass-fir --no-iq", {{"split", "true"}, {"merge", "true"}, {"bypass-fir", "true"}, {"no-iq", "true"}}, {}},
        {"--enable-1ant-tx-4-extra-sounding", {}, {"enable-1ant-tx-4-extra-sounding"}},
        {"--plot --plot-engine", {{"plot", "absolute"}, {"plot-engine", "qt"}}, {}},
        {"--agc --mt 4 --rx-cbw 40", {{"agc", "true"}, {"mt", "4"}, {"rx-cbw", "40"}, {"rate", "20,40"}}, {}},
        // The Rx rate follows a bandwidth given alone, over the Rx ratio of the preset or the option.
        {"--rx-cbw 80 --rx-resample-ratio 0.8", {{"rx-cbw", "80"}, {"rate", "20,100"}}, {}},
        {"--preset RX_CBW_160 --rx-cbw 40", {{"rx-cbw", "40"}, {"rate", "200,50"}}, {}},
        {"--rx-cbw 80 --rate 20e6", {{"rate", "20e6"}}, {}},
        {"--rx-cbw 80 --resampling rx_20_25", {{"rate", "25"}}, {}},
        // The Tx rate follows a Tx bandwidth given alone, times the Tx ratio, under the default preset only.
        {"--cbw 80", {{"rate", "80,20"}}, {"cbw"}},
        {"--cbw 80 --tx-resample-ratio 1.25 --rx-cbw 40", {{"rate", "100,40"}}, {}},
        {"--preset TR_CBW_40_HT --cbw 80", {{"rate", "40"}}, {}},
        {"--cbw 80 --rate 40e6", {{"rate", "40e6"}}, {}},
        {"--freq 5180 --tx-ant CAL --clock-source external",
         {{"freq", "5180"}, {"freq-default", "false"}, {"tx-ant", "CAL"}, {"tx-ant-default", "false"},
          {"rx-ant-default", "true"}, {"clock-source", "external"}, {"clock-source-default", "false"}},
         {}},
        // Words of other option groups (Tx options, plugin options, free words) are skipped.
        {"--cbw 40 --mcs 3 --plugin-option 7 stray --freq=5200", {{"freq", "5200"}}, {"cbw", "mcs", "plugin-option"}},
        {"--freq 5180 --plugin-flag # note after the options", {{"freq", "5180"}}, {"plugin-flag", "note"}},
        {"--master-clock-rate 200e6 --rx-gain=30", {{"master-clock-rate", "200000000"}, {"rx-gain", "30"}}, {}},
        {"--tx-from-file-delay 12.5 --tx-from-file-repeat 3", {{"tx-from-file-delay", "12.5"}, {"tx-from-file-repeat", "3"}}, {}},
    };
    for (const auto& c : cases) {
        const auto tree = settingsOf(c.options);
        for (const auto& [key, value] : c.texts) EXPECT_EQ(tree.get<std::string>(key, "<missing>"), value) << c.options << " " << key;
        for (const char* key : c.absent) EXPECT_EQ(tree.count(key), 0U) << c.options << " " << key;
    }
    const auto resampled = settingsOf("--resampling rx_20_25 tx_40_50");
    EXPECT_DOUBLE_EQ(resampled.get<double>("rx-resample-ratio"), 0.8);
    EXPECT_DOUBLE_EQ(resampled.get<double>("tx-resample-ratio"), 1.25);
}

TEST(SDRHardwareConfiguration, NumbersThatDoNotConvertApplyNothing) {
    Radio radio;
    for (const char* options : {"--txpower abc", "--txpower 1,5", "--rx-gain ' 0.5'", "--tx-cfo 1kHz",
                                "--rx-sensitivity six", "--rx-to-file-delayed-start 1s"}) {
        EXPECT_THROW(radio.configuration->parseAndExecuteCommands(options), boost::bad_lexical_cast) << options;
    }
    // Values the options check themselves: refused by the parser, naming the option, the text and
    // what is accepted; nothing wraps (--mt 256 was once 0 threads).
    const std::pair<const char*, const char*> refused[] = {
        {"--tx-iq-mismatch 1.5,x", "'--tx-iq-mismatch' is invalid; accepted: two numbers"},
        {"--rx-iq-mismatch abc", "('abc') for option '--rx-iq-mismatch'"},
        {"--tx-iq-mismatch 1.5", "('1.5') for option '--tx-iq-mismatch'"},
        {"--tx-iq-mismatch 1,2,3", "('1,2,3') for option '--tx-iq-mismatch'"},
        {"--mt 256", "('256') for option '--mt' is invalid; accepted: a whole number from 1 to 255"},
        {"--mt 0", "accepted: a whole number from 1 to 255"},
        {"--rx-cbw 30", "('30') for option '--rx-cbw' is invalid; accepted: 20, 40, 80, 160, 320"},
        {"--rx-cbw wide", "accepted: 20, 40, 80, 160, 320"},
        {"--plot sideways", "accepted: absolute, log"},
        {"--plot-engine svg", "('svg') for option '--plot-engine' is invalid; accepted: x11, qt, wxt"},
        {"--tx-from-file a --tx-from-file-repeat many", "accepted: a whole number from 1 to 4294967295"},
        {"--txcm -1", "('-1') for option '--txcm'"},
        {"--agc maybe", "accepted: true or false"},
        {"--tx-from-file-delay soon", "accepted: a finite decimal number"},
    };
    for (const auto& [options, text] : refused) {
        try {
            radio.configuration->parseAndExecuteCommands(options);
            ADD_FAILURE() << options << " was accepted";
        } catch (const boost::program_options::error& e) {
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(radio.sdr->getRecordedCalls().empty());
}

TEST(SDRHardwareConfiguration, PresetSentenceOnTwoChannelRadio) {
    Radio radio;
    const auto calls = radio.run("--preset TR_CBW_160_EHTSU --freq 5180 --txcm 3");
    const auto preset = FrontEndModePreset::TR_CBW_160_EHTSU;
    const std::vector<std::string> expected = {
        "setTxChannels([0,1])",
        "setRxChannels([0])",
        "setTxResampleRatio(" + hz(*preset->txResampleRatio) + ")",
        "setRxResampleRatio(" + hz(*preset->rxResampleRatio) + ")",
        "setRxChannelBandwidth(160)",
        "setClockSource(internal)",
        "setTimeSource(internal)",
        "setTxSamplingRate(" + hz(*preset->txSamplingRate * 1e6) + ")",
        "setRxSamplingRate(" + hz(*preset->txSamplingRate * 1e6) + ")",
        "setCarrierFrequency(" + hz(5180e6) + ")",
        "setTxPower(0.75)",
        "setRxGain(0.65)",
        "setRxAGC(false)",
        "setTxAntennas([TX/RX,TX/RX])",
        "setRxAntennas([TX/RX,TX/RX])",
        "setNumRxDecodingThreads(1)",
    };
    EXPECT_EQ(calls, expected);
    const auto& tx = radio.nic->getUserSpecifiedTxParameters();
    EXPECT_EQ(tx.preset, preset);
    EXPECT_EQ(tx.txcm, 3);
    EXPECT_EQ(tx.cbw, ChannelBandwidthEnum::CBW_160);
    EXPECT_EQ(tx.frameFormat, preset->format);
    EXPECT_DOUBLE_EQ(tx.samplingRate, *preset->txSamplingRate);
}

TEST(SDRHardwareConfiguration, LeftOutOptionsFallBackToTheirDefaults) {
    Radio radio;
    radio.run("--txpower 0.3 --preset TR_CBW_40_HT --rx-gain 20 --agc");
    radio.sdr->clearRecordedCalls();
    radio.run("");
    EXPECT_TRUE(radio.called("setTxPower(0.75)"));
    EXPECT_TRUE(radio.called("setRxGain(0.65)"));
    EXPECT_TRUE(radio.called("setRxAGC(false)"));
    EXPECT_TRUE(radio.called("setRxChannelBandwidth(20)"));
    EXPECT_EQ(radio.nic->getUserSpecifiedTxParameters().preset, FrontEndModePreset::DEFAULT);
    EXPECT_EQ(radio.nic->getUserSpecifiedTxParameters().cbw, ChannelBandwidthEnum::CBW_20);
}

VirtualSDRHardware noTxHardware() {
    VirtualSDRHardware hardware;
    hardware.txAntennas.clear();
    return hardware;
}

// A radio whose sheet stops at 61.44 MHz, as many hardware radios do.
VirtualSDRHardware narrowRateHardware() {
    VirtualSDRHardware hardware;
    hardware.samplingRateRangeHz = {0.2e6, 61.44e6};
    return hardware;
}

VirtualSDRHardware mixedRxAntennas() {
    VirtualSDRHardware hardware;
    hardware.rxAntennas = {{"RX2"}, {"TX/RX", "RX2"}};
    return hardware;
}

// A signal file of one short burst, in the scratch folder; its path without the extension.
std::string sampleSignalFile(const std::string& stem) {
    const auto path = nic_test::scratchFolder().file(stem);
    SignalFileWriter writer(path + ".bbsignals", {20e6, 5180e6, 1});
    const std::vector<std::complex<int16_t>> samples(16, {100, -100});
    writer.appendBurst({0.0, 0}, samples.data(), samples.size());
    return path;
}

TEST(SDRHardwareConfiguration, SettingsReachTheRadio) {
    const auto signals = sampleSignalFile("a");
    struct Case {
        std::string options;
        VirtualSDRHardware hardware;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"", noTxHardware(), {"setTxChannels([])", "setRxSamplingRate(" + hz(20e6) + ")"},
         {"setTxSamplingRate", "setTxPower", "setTxAntennas"}},
        {"--rate 25", {}, {"setTxSamplingRate(" + hz(25e6) + ")", "setRxSamplingRate(" + hz(25e6) + ")"}, {}},
        {"--rate 25e6,40", {}, {"setTxSamplingRate(" + hz(25e6) + ")", "setRxSamplingRate(" + hz(40e6) + ")"}, {}},
        {"--rate 25e6,40", noTxHardware(), {"setRxSamplingRate(" + hz(40e6) + ")"}, {"setTxSamplingRate"}},
        // The ends of the sheet's rate range are accepted, the rate of a 320 MHz channel included.
        {"--rate 0.2,400", {}, {"setTxSamplingRate(" + hz(0.2e6) + ")", "setRxSamplingRate(" + hz(400e6) + ")"}, {}},
        {"--rx-cbw 320 --rx-resample-ratio 0.8", {}, {"setRxSamplingRate(" + hz(400e6) + ")"}, {}},
        {"--freq 5180", {}, {"setCarrierFrequency(" + hz(5.18e9) + ")"}, {"setTxCarrierFrequencies"}},
        {"--freq 2412e6,5180", {},
         {"setTxCarrierFrequencies([" + hz(2.412e9) + "])", "setRxCarrierFrequencies([" + hz(5.18e9) + "])"},
         {"setCarrierFrequency"}},
        {"--tx-freq 2412,5180 --rx-freq 5.2e9", {},
         {"setTxCarrierFrequencies([" + hz(2.412e9) + "," + hz(5.18e9) + "])",
          "setRxCarrierFrequencies([" + hz(5.2e9) + "])"},
         {}},
        {"--rxcm 3", mixedRxAntennas(), {"setRxChannels([0,1])", "setRxAntennas([RX2,TX/RX])"}, {}},
        {"--rx-ant rx2,,cal", {}, {"setRxAntennas([RX2,CAL])"}, {}},
        {"--clock-source 'internal, external'", {},
         {"setClockSources([internal,external])", "setTimeSources([internal,external])"},
         {"setClockSource"}},
        {"--source-address-filter 00:11:22:33:44:55, --destination-address-filter 0a:b:c:d:e:FF", {},
         {"setSourceAddressFilter([00:11:22:33:44:55])", "setDestinationAddressFilter([0a:0b:0c:0d:0e:ff])"},
         {}},
        {"--tx-from-file " + signals + ".bbsignals", {}, {"transmitSignalsFromFile(" + signals + ".bbsignals,1)"}, {}},
        {"--tx-from-file " + signals + " --tx-from-file-repeat 3", {},
         {"transmitSignalsFromFile(" + signals + ".bbsignals,3)"}, {}},
        {"--tx-to-file " + signals + "-t", {}, {"setTxSignalDumpFilePath(" + signals + "-t.bbsignals)"}, {}},
        {"--tx-cfo 1e3 --tx-sfo 2 --rx-cfo -3 --rx-sfo 4 --rx-sensitivity 6 --filter-bw 4e7 --master-clock-rate 2e8",
         {},
         {"setTxCFO(1000)", "setTxSFO(2)", "setRxCFO(-3)", "setRxSFO(4)", "setRxSensitivity(6)",
          "setFilterBandwidth(" + hz(4e7) + ")", "setMasterClockRate(" + hz(2e8) + ")"},
         {}},
        {"--tx-iq-mismatch 1.5,15 --rx-iq-mismatch 2,-3", {}, {"setTxIQMismatch(1.5,15)", "setRxIQMismatch(2,-3)"}, {}},
        {"--split --merge --bypass-fir --mt 4", {},
         {"setSplitMode(true)", "setMergeMode(true)", "setBypassFIR(true)", "setNumRxDecodingThreads(4)"},
         {}},
    };
    for (const auto& c : cases) {
        Radio radio(c.hardware);
        radio.run(c.options);
        for (const auto& call : c.present) EXPECT_TRUE(radio.called(call)) << c.options << ": " << call;
        for (const auto& name : c.absent) EXPECT_FALSE(radio.calledAny(name)) << c.options << ": " << name;
    }
}

TEST(SDRHardwareConfiguration, ApplyingStopsAtTheFirstFailure) {
    struct Case {
        const char* options;
        VirtualSDRHardware hardware;
        std::string message;
        const char* lastApplied;  // a call the failing step follows
        const char* notApplied;   // a call of a later step
    };
    const Case cases[] = {
        {"--tx-channel 0", noTxHardware(), "Unsupported Tx channel: 0; available channels: none", nullptr, "setTxChannels"},
        {"--tx-channel 256", {}, "Unsupported Tx channel: 256; available channels: 0, 1", nullptr, "setTxChannels"},
        {"--rx-channel 1,2", {}, "Unsupported Rx channel: 2; available channels: 0, 1", "setTxChannels", "setRxChannels"},
        {"--clock-source internal,gps", {},
         "Invalid clock source: gps; available options: internal, external, mimo", "setRxChannelBandwidth",
         "setClockSource"},
        {"--rate 1,2,3", {},
         "--rate option supports only 1 or 2 rate values; use a single value for both Tx/Rx, or two values for Tx,Rx "
         "respectively",
         "setClockSource", "setTxSamplingRate"},
        {"--rate 25MHz", {},
         "Invalid rate value: 25MHz; expected format: Direct Hz value (e.g., 25e6) or MHz value < 10000 (e.g., 25)",
         "setClockSource", "setTxSamplingRate"},
        {"--freq 2412,5180,5200", {},
         "--freq option supports only 1 or 2 frequency values; use a single value for both Tx/Rx, or two values for "
         "Tx,Rx respectively",
         "setRxSamplingRate", "setTxPower"},
        {"--tx-freq 5180,x", {},
         "Invalid Tx frequency value: x; expected format: Direct Hz value (e.g., 2412e6) or MHz value < 10000 (e.g., "
         "2412)",
         "setCarrierFrequency", "setTxPower"},
        // Carrier frequencies outside the hardware sheet's range are refused, never clamped silently.
        {"--freq 7000", {}, "--freq 7000 MHz is outside the radio's carrier frequency range, 70 to 6000 MHz (see its hardware sheet)",
         "setRxSamplingRate", "setCarrierFrequency"},
        {"--rx-freq 5180,60e6", {}, "--rx-freq 60 MHz is outside the radio's carrier frequency range, 70 to 6000 MHz (see its hardware sheet)",
         "setCarrierFrequency", "setRxCarrierFrequencies"},
        {"--txpower 95", {}, "--txpower 95 is outside the radio's gain: accepted 0 to 1 (a share of the maximum) or 0 to "
         "89.75 dB (see its hardware sheet)", "setCarrierFrequency", "setTxPower"},
        {"--rx-gain -3", {}, "--rx-gain -3 is outside the radio's gain: accepted 0 to 1 (a share of the maximum) or 0 to "
         "89.75 dB (see its hardware sheet)", "setTxPower", "setRxGain"},
        // Sampling rates outside the sheet's range are refused: given ones, side by side, and the one a
        // receive bandwidth implies, before anything is applied.
        {"--rate 25,500", {}, "--rate 500 MHz is outside the radio's Rx sampling rate range, 0.2 to 400 MHz (see its "
         "hardware sheet)", "setTxSamplingRate", "setRxSamplingRate"},
        {"--rate 0.1e6", {}, "--rate 0.1 MHz is outside the radio's Tx sampling rate range, 0.2 to 400 MHz (see its "
         "hardware sheet)", "setClockSource", "setTxSamplingRate"},
        {"--rate 100", narrowRateHardware(), "--rate 100 MHz is outside the radio's Tx sampling rate range, 0.2 to "
         "61.44 MHz (see its hardware sheet)", "setClockSource", "setTxSamplingRate"},
        {"--rx-cbw 160 --rx-resample-ratio 0.8", narrowRateHardware(), "--rx-cbw 160 at the Rx resampling ratio 0.8 "
         "(a rate of 200 MHz) is outside the radio's Rx sampling rate range, 0.2 to 61.44 MHz (see its hardware sheet)",
         nullptr, "setTxChannels"},
        // An address-filter entry that is no MAC address names itself and leaves filtering as it was.
        {"--source-address-filter 00:11:22:33:44:55,zz", {},
         "Invalid MAC address: zz; expected format: XX:XX:XX:XX:XX:XX", "setNumRxDecodingThreads",
         "setSourceAddressFilter"},
        {"--destination-address-filter 00:11:22:33:44:gg", {},
         "Invalid MAC address: 00:11:22:33:44:gg; expected format: XX:XX:XX:XX:XX:XX", "setNumRxDecodingThreads",
         "setDestinationAddressFilter"},
        {"--source-address-filter 0x1:11:22:33:44:55", {},
         "Invalid MAC address: 0x1:11:22:33:44:55; expected format: XX:XX:XX:XX:XX:XX", "setNumRxDecodingThreads",
         "setSourceAddressFilter"},
    };
    for (const auto& c : cases) {
        Radio radio(c.hardware);
        try {
            radio.run(c.options);
            ADD_FAILURE() << c.options << " was applied";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.options;
        }
        if (c.lastApplied) {
            EXPECT_TRUE(radio.calledAny(c.lastApplied)) << c.options;
        }
        if (c.notApplied) {
            EXPECT_FALSE(radio.calledAny(c.notApplied)) << c.options;
        }
    }
    Radio radio;
    EXPECT_THROW(radio.run("--tx-channel 0,x"), boost::bad_lexical_cast);
}

TEST(SDRHardwareConfiguration, RecordingReplayAndPreferenceSettings) {
    Radio radio;
    const auto replay = sampleSignalFile("replay");
    const auto recording = nic_test::scratchFolder().file("rec");
    radio.run("--tx-from-file-delay 12.9 --rx-from-file " + replay + " --rx-to-file " + recording +
              " --rx-to-file-delayed-start 2.5 --no-iq");
    EXPECT_EQ(radio.sdr->txSignalReplayDelay, 12);
    EXPECT_EQ(radio.sdr->rxSignalReplayFilePath, replay + ".bbsignals");
    EXPECT_EQ(radio.sdr->rxSignalDumpFilePath, recording + ".bbsignals");
    EXPECT_EQ(radio.sdr->rxSignalDumpDelayedStart, 2.5);
    EXPECT_EQ(GlobalPreference::getRuntimeTransientInstance()->getBoolOptional("no-iq"), true);
    radio.sdr->stopRxService();
}

// Recording and replay files that cannot be opened are reported at once, naming the file.
TEST(SDRHardwareConfiguration, SignalFilesThatCannotBeOpenedAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"--rx-from-file /nonexistent/x", "cannot open the signal file /nonexistent/x.bbsignals"},
        {"--tx-from-file /nonexistent/x", "cannot open the signal file /nonexistent/x.bbsignals"},
        {"--tx-to-file /nonexistent/x", "cannot create the signal file /nonexistent/x.bbsignals"},
        {"--rx-to-file /nonexistent/x", "cannot create the signal file /nonexistent/x.bbsignals"},
    };
    for (const auto& [options, message] : cases) {
        Radio radio;
        try {
            radio.run(options);
            ADD_FAILURE() << options << " passed";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

TEST(SDRHardwareConfiguration, PlotOptionsSwitchTheInterfacePlotterOn) {
    setenv("GNUPLOT_IOSTREAM_CMD", ">/dev/null", 1);
    Radio quiet;
    quiet.run("--freq 5180");
    EXPECT_EQ(CSILivePlotter::findInstance(quiet.nic->getReferredInterfaceName()), nullptr);

    Radio radio;
    radio.run("--plot LOG --plot-engine QT");
    const auto plotter = CSILivePlotter::findInstance(radio.nic->getReferredInterfaceName());
    ASSERT_NE(plotter, nullptr);
    EXPECT_TRUE(plotter->isPlotServiceOn());
    plotter->stopPlotService();
    unsetenv("GNUPLOT_IOSTREAM_CMD");
}

}  // namespace
