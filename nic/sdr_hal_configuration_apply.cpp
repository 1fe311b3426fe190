#include <boost/algorithm/string.hpp>
#include <boost/lexical_cast.hpp>
#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "nic/abstract_nic.h"
#include "nic/csi_live_plotter.h"
#include "nic/hardware_sheet_range.h"
#include "nic/sdr_hal_configuration.h"
#include "platform/vornique/global_preference.h"
#include "platform/vornique/logging_service.h"

using boost::property_tree::ptree;

namespace {

const char* const kFrequencyFormat =
    "; expected format: Direct Hz value (e.g., 2412e6) or MHz value < 10000 (e.g., 2412)";
const char* const kRateFormat = "; expected format: Direct Hz value (e.g., 25e6) or MHz value < 10000 (e.g., 25)";

std::vector<std::string> splitKeepingEmpty(const std::string& text, const char* separators) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    boost::split(pieces, text, boost::is_any_of(separators));
    return pieces;
}

std::vector<std::string> splitCompressed(const std::string& text) {
    std::vector<std::string> pieces;
    boost::split(pieces, text, boost::is_any_of(","), boost::token_compress_on);
    return pieces;
}

// Channel numbers; a negative number keeps its sign bits and so matches no channel.
std::vector<uint64_t> channelList(const std::string& text) {
    std::vector<uint64_t> channels;
    for (const auto& piece : splitKeepingEmpty(text, ",\n\t"))
        channels.push_back(static_cast<uint64_t>(static_cast<int64_t>(boost::lexical_cast<int32_t>(piece))));
    return channels;
}

// Frequencies or rates in Hz; values below 10000 are MHz.
std::vector<double> valueList(const std::string& text, const std::string& errorPrefix, const char* format) {
    std::vector<double> values;
    for (auto piece : splitCompressed(boost::trim_copy(text))) {
        boost::trim(piece);
        double value = 0;
        if (!boost::conversion::try_lexical_convert(piece, value))
            throw std::invalid_argument(errorPrefix + piece + format);
        values.push_back(value < 10000 ? value * 1e6 : value);
    }
    return values;
}

// Carrier frequencies outside the radio's range (its hardware sheet) are refused.
std::vector<double> withinRange(std::vector<double> frequencies, const std::pair<double, double>& range,
                                const char* option) {
    for (const auto frequency : frequencies)
        requireWithinHardwareSheet(frequency, range, fmt::format("--{} {:g} MHz", option, frequency / 1e6),
                                   "carrier frequency");
    return frequencies;
}

// A gain is a share of the maximum (0 to 1) or dB within the radio's range (its hardware sheet).
double withinGainRange(double gain, const std::pair<double, double>& rangeDb, const char* option) {
    if (gain < 0 || (gain > 1 && (gain < rangeDb.first || gain > rangeDb.second)))
        throw std::invalid_argument(fmt::format("--{} {:g} is outside the radio's gain: accepted 0 to 1 (a share of the "
                                                "maximum) or {:g} to {:g} dB (see its hardware sheet)",
                                                option, gain, rangeDb.first, rangeDb.second));
    return gain;
}

std::vector<std::string> nameList(const std::string& text) {
    return splitCompressed(boost::to_upper_copy(boost::trim_copy(text)));
}

bool isHexOctet(const std::string& part) {
    return !part.empty() && part.size() <= 2 &&
           std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Addresses separated by commas, line feeds or tabs. Empty entries (a trailing
// comma) are skipped; any other entry that is not six hexadecimal octets
// separated by colons fails with its text, so that a typo never turns a filter
// off. A text without any address clears the filter.
std::vector<MACAddress> addressList(const std::string& text) {
    std::vector<MACAddress> addresses;
    for (const auto& entry : splitKeepingEmpty(text, ",\n\t")) {
        const auto trimmed = boost::trim_copy(entry);
        if (trimmed.empty()) continue;
        std::vector<std::string> parts;
        boost::split(parts, trimmed, boost::is_any_of(":"));
        if (parts.size() != 6 || !std::all_of(parts.begin(), parts.end(), isHexOctet))
            throw std::invalid_argument("Invalid MAC address: " + trimmed + "; expected format: XX:XX:XX:XX:XX:XX");
        MACAddress address{};
        for (std::size_t i = 0; i < 6; ++i) address[i] = static_cast<uint8_t>(std::stoul(parts[i], nullptr, 16));
        addresses.push_back(address);
    }
    return addresses;
}

std::string channelText(const std::vector<uint8_t>& channels) {
    std::string text;
    for (const auto channel : channels) text += (text.empty() ? "" : ", ") + std::to_string(channel);
    return text.empty() ? "none" : text;
}

// The requested channels the device has. With the default list, missing ones
// are dropped; with a list the operator gave, the first missing one fails.
std::vector<uint64_t> checkedChannels(const std::string& text, bool isDefault, const std::vector<uint8_t>& device,
                                      const char* errorPrefix) {
    std::vector<uint64_t> kept;
    for (const auto channel : channelList(text)) {
        if (std::find(device.begin(), device.end(), channel) != device.end()) {
            kept.push_back(channel);
        } else if (!isDefault) {
            throw UnsupportedChannelError(errorPrefix + std::to_string(channel) +
                                          "; available channels: " + channelText(device));
        }
    }
    return kept;
}

// With the default antenna, each channel takes the given name when it has such
// an antenna, else its first antenna; channels without antennas are skipped.
template <typename AntennasOf>
std::vector<std::string> defaultAntennas(std::vector<std::string> names, const std::vector<uint8_t>& channels,
                                         AntennasOf antennasOf) {
    if (names.size() != channels.size()) names.assign(channels.size(), names.front());
    std::vector<std::string> chosen;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const auto available = antennasOf(channels[i]);
        if (available.empty()) continue;
        const bool hasName = std::find(available.begin(), available.end(), names[i]) != available.end();
        chosen.push_back(hasName ? names[i] : available.front());
    }
    return chosen;
}

// A number stored in the tree, read with the lexical conversion.
template <typename T>
T numberAt(const ptree& settings, const char* key) {
    const auto text = settings.get<std::string>(key);
    T value{};
    if (!boost::conversion::try_lexical_convert(text, value))
        throw boost::property_tree::ptree_bad_data(std::string("conversion of setting ") + key + " failed", text);
    return value;
}

}  // namespace

void SDRHALConfiguration::applyConfiguration(const ptree& settings) {
    const auto has = [&settings](const char* key) { return settings.count(key) > 0; };
    const auto text = [&settings](const char* key) { return settings.get<std::string>(key); };
    const auto number = [&settings](const char* key) { return numberAt<double>(settings, key); };
    const auto logger = LoggingService::getInstance();
    auto& txParameters = nic->getUserSpecifiedTxParameters();

    if (has("master-clock-rate")) frontEnd->setMasterClockRate(number("master-clock-rate"));
    if (has("tx-channel")) {
        frontEnd->setTxChannels(checkedChannels(text("tx-channel"), settings.get<bool>("tx-channel-default"),
                                                frontEnd->getTxChannels(0), "Unsupported Tx channel: "));
        txParameters.txcm = frontEnd->getTxChainMask();
    }
    if (has("rx-channel"))
        frontEnd->setRxChannels(checkedChannels(text("rx-channel"), settings.get<bool>("rx-channel-default"),
                                                frontEnd->getRxChannels(0), "Unsupported Rx channel: "));
    if (has("preset")) txParameters.applyPreset(text("preset"));
    if (has("tx-resample-ratio")) frontEnd->setTxResampleRatio(number("tx-resample-ratio"));
    if (has("rx-resample-ratio")) frontEnd->setRxResampleRatio(number("rx-resample-ratio"));
    if (has("rx-cbw")) frontEnd->setRxChannelBandwidth(static_cast<uint16_t>(numberAt<unsigned>(settings, "rx-cbw")));
    if (has("tx-cbw")) txParameters.cbw = static_cast<ChannelBandwidthEnum>(static_cast<uint16_t>(numberAt<int>(settings, "tx-cbw")));

    if (has("clock-source")) {
        auto sources = splitCompressed(boost::trim_copy(text("clock-source")));
        for (auto& source : sources) {
            boost::trim(source);
            if (source != "internal" && source != "external" && source != "mimo")
                throw std::invalid_argument("Invalid clock source: " + source +
                                            "; available options: internal, external, mimo");
        }
        if (sources.size() > 1) {
            logger->directPrint(ZuvevuriruLoggerAspect::FrontEnd, ZuvevuriruLoggerLevel::Info,
                                "<{}> sets clock sources to [{}] for multiple motherboards.",
                                frontEnd->getReferredInterfaceName(), boost::join(sources, ", "));
            frontEnd->setClockSources(sources);
            frontEnd->setTimeSources(sources);
        } else {
            logger->directPrint(ZuvevuriruLoggerAspect::FrontEnd, ZuvevuriruLoggerLevel::Info,
                                "<{}> sets clock source to [{}].", frontEnd->getReferredInterfaceName(),
                                sources.front());
            frontEnd->setClockSource(sources.front());
            frontEnd->setTimeSource(sources.front());
        }
    }

    if (has("rate")) {
        const auto rates = valueList(text("rate"), "Invalid rate value: ", kRateFormat);
        if (rates.size() > 2)
            throw std::invalid_argument(
                "--rate option supports only 1 or 2 rate values; use a single value for both Tx/Rx, or two values "
                "for Tx,Rx respectively");
        // A rate the operator gave is checked against the hardware sheet here; one that a
        // bandwidth implies was checked when the sentence was read.
        const bool given = has("rate-given");
        if (!frontEnd->getTxChannels(0).empty()) {
            if (given)
                requireWithinHardwareSheet(rates.front(), frontEnd->getTxSamplingRateRange(0),
                                           fmt::format("--rate {:g} MHz", rates.front() / 1e6), "Tx sampling rate");
            frontEnd->setTxSamplingRate(rates.front());
        }
        if (!frontEnd->getRxChannels(0).empty()) {
            if (given)
                requireWithinHardwareSheet(rates.back(), frontEnd->getRxSamplingRateRange(0),
                                           fmt::format("--rate {:g} MHz", rates.back() / 1e6), "Rx sampling rate");
            frontEnd->setRxSamplingRate(rates.back());
        }
    }
    if (has("freq")) {
        const auto frequencies = withinRange(valueList(text("freq"), "Invalid frequency value: ", kFrequencyFormat),
                                             frontEnd->getTxFrequencyRange(0), "freq");
        if (frequencies.size() > 2)
            throw std::invalid_argument(
                "--freq option supports only 1 or 2 frequency values; use a single value for both Tx/Rx, or two "
                "values for Tx,Rx respectively");
        if (frequencies.size() == 1) {
            frontEnd->setCarrierFrequency(frequencies.front());
        } else {
            frontEnd->setTxCarrierFrequencies({frequencies[0]});
            frontEnd->setRxCarrierFrequencies({frequencies[1]});
        }
    }
    if (has("tx-freq"))
        frontEnd->setTxCarrierFrequencies(
            withinRange(valueList(text("tx-freq"), "Invalid Tx frequency value: ", kFrequencyFormat),
                        frontEnd->getTxFrequencyRange(0), "tx-freq"));
    if (has("rx-freq"))
        frontEnd->setRxCarrierFrequencies(
            withinRange(valueList(text("rx-freq"), "Invalid Rx frequency value: ", kFrequencyFormat),
                        frontEnd->getRxFrequencyRange(0), "rx-freq"));

    if (has("txpower") && frontEnd->getTxChainMask() != 0)
        frontEnd->setTxPower(withinGainRange(number("txpower"), frontEnd->getTxGainRange(0), "txpower"));
    if (has("rx-gain") && frontEnd->getRxChainMask() != 0)
        frontEnd->setRxGain(withinGainRange(number("rx-gain"), frontEnd->getRxGainRange(0), "rx-gain"));
    if (has("agc") && frontEnd->getRxChainMask() != 0) frontEnd->setRxAGC(settings.get<bool>("agc"));
    if (has("filter-bw")) frontEnd->setFilterBandwidth(number("filter-bw"));

    // The antennas of one direction: as given, or, for the default, chosen per channel of board 0.
    using FrontEnd = AbstractSDRFrontEnd;
    const auto applyAntennas = [&](const std::string& key, std::vector<uint8_t> (FrontEnd::*channelsOf)(std::size_t),
                                   std::vector<std::string> (FrontEnd::*antennasOf)(uint8_t, std::size_t),
                                   void (FrontEnd::*setAntennas)(const std::vector<std::string>&)) {
        if (!has(key.c_str())) return;
        FrontEnd& radio = *frontEnd;
        const auto names = nameList(text(key.c_str()));
        if (!settings.get<bool>(key + "-default")) {
            (radio.*setAntennas)(names);
        } else if (auto chosen = defaultAntennas(names, (radio.*channelsOf)(0),
                                                 [&](uint8_t c) { return (radio.*antennasOf)(c, 0); });
                   !chosen.empty()) {
            (radio.*setAntennas)(chosen);
        }
    };
    applyAntennas("tx-ant", &FrontEnd::getTxChannels, &FrontEnd::getTxAntennas, &FrontEnd::setTxAntennas);
    applyAntennas("rx-ant", &FrontEnd::getRxChannels, &FrontEnd::getRxAntennas, &FrontEnd::setRxAntennas);

    if (has("tx-cfo")) frontEnd->setTxCFO(number("tx-cfo"));
    if (has("tx-sfo")) frontEnd->setTxSFO(number("tx-sfo"));
    if (has("rx-cfo")) frontEnd->setRxCFO(number("rx-cfo"));
    if (has("rx-sfo")) frontEnd->setRxSFO(number("rx-sfo"));
    if (has("tx-from-file-delay")) frontEnd->txSignalReplayDelay = static_cast<int32_t>(number("tx-from-file-delay"));
    if (has("rx-sensitivity")) frontEnd->setRxSensitivity(number("rx-sensitivity"));
    if (has("bypass-fir")) frontEnd->setBypassFIR(true);
    if (has("split")) frontEnd->setSplitMode(true);
    if (has("merge")) frontEnd->setMergeMode(true);
    if (has("tx-iq-mismatch-mag"))
        frontEnd->setTxIQMismatch(number("tx-iq-mismatch-mag"), number("tx-iq-mismatch-phase"));
    if (has("rx-iq-mismatch-mag"))
        frontEnd->setRxIQMismatch(number("rx-iq-mismatch-mag"), number("rx-iq-mismatch-phase"));
    if (has("mt")) frontEnd->setNumRxDecodingThreads(static_cast<uint8_t>(numberAt<unsigned>(settings, "mt")));

    if (has("tx-to-file")) frontEnd->setTxSignalDumpFilePath(text("tx-to-file"));
    if (has("rx-to-file")) {
        frontEnd->setRxSignalDumpFilePath(text("rx-to-file"));
        if (has("rx-to-file-delayed-start")) frontEnd->rxSignalDumpDelayedStart = number("rx-to-file-delayed-start");
        frontEnd->startRxService();
    }
    if (has("rx-from-file")) {
        // A replay file that cannot be opened is reported now, not when the receiver starts.
        const auto path = text("rx-from-file");
        if (!std::ifstream(path, std::ios::binary)) throw std::invalid_argument("cannot open the signal file " + path);
        frontEnd->rxSignalReplayFilePath = path;
    }
    if (has("tx-from-file"))
        frontEnd->transmitSignalsFromFile(text("tx-from-file"),
                                          has("tx-from-file-repeat") ? numberAt<uint64_t>(settings, "tx-from-file-repeat") : 1);

    if (has("source-address-filter")) frontEnd->setSourceAddressFilter(addressList(text("source-address-filter")));
    if (has("destination-address-filter"))
        frontEnd->setDestinationAddressFilter(addressList(text("destination-address-filter")));
    if (has("no-iq")) GlobalPreference::getRuntimeTransientInstance()->setBool("no-iq", true);

    if (has("plot")) {
        const auto plotter = CSILivePlotter::getInstance(nic->getReferredInterfaceName());
        plotter->startPlotService();
        plotter->setMagnitudePlotStyle(boost::iequals(text("plot"), "log") ? CSILivePlotter::MagnitudePlotStyle::Log
                                                                           : CSILivePlotter::MagnitudePlotStyle::Absolute);
    }
    if (has("plot-engine")) {
        const auto engine = text("plot-engine");
        const auto plotter = CSILivePlotter::getInstance(nic->getReferredInterfaceName());
        plotter->startPlotService();
        plotter->setFrontEndEngine(engine);
    }
}
