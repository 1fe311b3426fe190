#include "nic/sdr_hal_configuration.h"

#include <boost/algorithm/string.hpp>
#include <boost/lexical_cast.hpp>
#include <boost/program_options.hpp>
#include <fmt/format.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frame/front_end_mode_preset.h"
#include "frame/sdr_resampling_preset.h"
#include "nic/abstract_nic.h"
#include "nic/hardware_sheet_range.h"
#include "platform/castrelle/front_end_factory.h"
#include "platform/vornique/logging_service.h"

namespace po = boost::program_options;
using boost::property_tree::ptree;

namespace {

constexpr const char* kSignalFileExtension = ".bbsignals";

// The indices of the set bits, lowest first, joined by commas ("0,2" for 5).
std::string channelTextOfMask(uint32_t mask) {
    std::string text;
    for (unsigned bit = 0; bit < 32; ++bit) {
        if ((mask >> bit) & 1U) text += (text.empty() ? "" : ",") + std::to_string(bit);
    }
    return text;
}

std::string withSignalFileExtension(const std::string& path) {
    return boost::algorithm::ends_with(path, kSignalFileExtension) ? path : path + kSignalFileExtension;
}

std::string presetValueText(const std::optional<double>& value) {
    return value ? std::to_string(*value) : std::string("not set");
}

// Writes the rates, ratios and bandwidths of a preset: its Rx side, then its Tx
// side, each only when the side is complete, so a preset for both sides leaves
// its Tx rate in "rate".
template <typename Preset>
void putPresetRates(ptree& tree, const Preset& preset) {
    if (preset.rxSamplingRate && preset.rxResampleRatio && preset.rxCBW) {
        tree.put("rate", *preset.rxSamplingRate);
        tree.put("rx-resample-ratio", *preset.rxResampleRatio);
        tree.put("rx-cbw", *preset.rxCBW);
    }
    if (preset.txSamplingRate && preset.txResampleRatio && preset.txCBW) {
        tree.put("rate", *preset.txSamplingRate);
        tree.put("tx-resample-ratio", *preset.txResampleRatio);
        tree.put("tx-cbw", *preset.txCBW);
    }
}

// A text that is not a number where an option needs one: a lexical-conversion
// failure whose text names the option and the value.
class OptionNumberError : public boost::bad_lexical_cast {
public:
    OptionNumberError(const std::string& option, const std::string& text)
        : message("Invalid value of --" + option + ": \"" + text + "\" (a number is expected)") {}
    const char* what() const noexcept override { return message.c_str(); }

private:
    std::string message;
};

double numberOf(const std::string& option, const std::string& text) {
    double number = 0;
    if (!boost::conversion::try_lexical_convert(text, number)) throw OptionNumberError(option, text);
    return number;
}

std::string resamplingPresetNames() {
    std::string names;
    for (const auto& [name, preset] : SDRResamplingPreset::getPresetMap()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

class SettingsWriter {
public:
    SettingsWriter(const po::variables_map& vm, ptree& tree) : vm(vm), tree(tree) {}

    bool defaulted(const char* key) const { return vm[key].defaulted(); }
    template <typename T>
    T value(const char* key) const {
        return vm[key].as<T>();
    }

    // An option that always has a value: its text and whether it was left out.
    void textWithFlag(const char* key) {
        tree.put(key, value<std::string>(key));
        tree.put(std::string(key) + "-default", defaulted(key));
    }
    void numberWithFlag(const char* key) {
        tree.put(key, numberOf(key, value<std::string>(key)));
        tree.put(std::string(key) + "-default", defaulted(key));
    }
    void textIfGiven(const char* key) {
        if (vm.count(key)) tree.put(key, value<std::string>(key));
    }
    void numberIfGiven(const char* key) {
        if (vm.count(key)) tree.put(key, numberOf(key, value<std::string>(key)));
    }
    void switchIfGiven(const char* key) {
        if (vm.count(key)) tree.put(key, true);
    }
    void signalFileIfGiven(const char* key) {
        if (vm.count(key)) tree.put(key, withSignalFileExtension(value<std::string>(key)));
    }
    void channels(const char* maskKey, const char* channelKey) {
        const std::string flagKey = std::string(channelKey) + "-default";
        tree.put(channelKey, channelTextOfMask(value<uint32_t>(maskKey)));
        tree.put(flagKey, defaulted(maskKey));
        if (vm.count(channelKey)) {
            tree.put(channelKey, value<std::string>(channelKey));
            tree.put(flagKey, false);
        }
    }
    // "<amplitude>,<phase>" (checked by the option) into two keys.
    void iqMismatch(const char* key) {
        if (!vm.count(key)) return;
        std::vector<std::string> parts;
        boost::split(parts, value<std::string>(key), boost::is_any_of(","), boost::token_compress_on);
        tree.put(std::string(key) + "-mag", numberOf(key, parts[0]));
        tree.put(std::string(key) + "-phase", numberOf(key, parts[1]));
    }

private:
    const po::variables_map& vm;
    ptree& tree;
};

}  // namespace

SDRHALConfiguration::SDRHALConfiguration(const std::shared_ptr<AbstractNIC>& nic)
    : AbstractHALConfiguration(nic),
      frontEnd(std::dynamic_pointer_cast<AbstractSDRFrontEnd>(
          FrontEndFactory::getFrontEndInstance(nic->getReferredInterfaceName()))) {
    if (!frontEnd)
        throw std::invalid_argument("No SDR front end for interface " + nic->getReferredInterfaceName() + ".");
}

std::shared_ptr<po::options_description> SDRHALConfiguration::getHALOptions() { return HALOptionsDescription(); }

void SDRHALConfiguration::parseAndExecuteCommands(const std::string& options) {
    applyConfiguration(parseToSettings(options));
}

ptree SDRHALConfiguration::parseToSettings(const std::string& options) {
    const auto tokens = po::split_unix(options, " \t", "'\"", "\\");
    // The Tx bandwidth belongs to the Tx options; it is read here too, since the
    // Tx rate follows it.
    po::options_description txBandwidth;
    txBandwidth.add_options()("cbw", po::value<uint32_t>());
    po::options_description description;
    description.add(*getHALOptions()).add(txBandwidth);
    po::variables_map vm;
    po::store(po::command_line_parser(tokens)
                  .options(description)
                  .style(po::command_line_style::unix_style & ~po::command_line_style::allow_guessing)
                  .allow_unregistered()
                  .run(),
              vm);
    po::notify(vm);

    ptree tree;
    SettingsWriter w(vm, tree);
    const auto logger = LoggingService::getInstance();
    const std::string& interfaceName = nic->getReferredInterfaceName();

    const std::string presetName = boost::to_upper_copy(w.value<std::string>("preset"));
    const auto& presets = FrontEndModePreset::getPresetMap();
    const auto found = presets.find(presetName);
    if (found == presets.end())
        throw std::invalid_argument(FrontEndModePreset::unknownPresetRefusal(presetName));
    tree.put("preset", presetName);
    const auto& preset = found->second;
    logger->directPrint(ZuvevuriruLoggerAspect::FrontEnd, ZuvevuriruLoggerLevel::Info,
                        "Applying {}preset [{}] for <{}>... (Run \"Zuvevuriru --list-presets\" to view all presets.)",
                        w.defaulted("preset") ? "the default " : "", presetName, interfaceName);
    putPresetRates(tree, *preset);
    tree.put("preset-default", w.defaulted("preset"));
    const std::pair<const char*, const std::optional<double>&> details[] = {
        {"  Rx sampling rate: {}", preset->rxSamplingRate}, {"  Rx resample ratio: {}", preset->rxResampleRatio},
        {"  Rx CBW: {}", preset->rxCBW},                    {"  Tx sampling rate: {}", preset->txSamplingRate},
        {"  Tx resample ratio: {}", preset->txResampleRatio}, {"  Tx CBW: {}", preset->txCBW}};
    if (logger->shouldLog(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Debug)) {
        logger->log(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Debug,
                    fmt::format("Preset details for [{}]:", presetName));
        for (const auto& [format, value] : details)
            logger->log(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Debug,
                        fmt::format(fmt::runtime(format), presetValueText(value)));
    }

    if (vm.count("resampling")) {
        const auto& resamplingPresets = SDRResamplingPreset::getPresetMap();
        for (const auto& name : w.value<std::vector<std::string>>("resampling")) {
            logger->directPrint(ZuvevuriruLoggerAspect::FrontEnd, ZuvevuriruLoggerLevel::Info,
                                "Applying the resampling preset [{}] for {}... (\"Zuvevuriru "
                                "--list-resampling-presets\" lists all resampling presets)",
                                name, interfaceName);
            const auto entry = resamplingPresets.find(boost::to_upper_copy(name));
            if (entry == resamplingPresets.end())
                throw std::invalid_argument("Unknown SDR resampling preset: " + name + "; accepted: " +
                                            resamplingPresetNames() +
                                            " (--list-resampling-presets describes them)");
            putPresetRates(tree, *entry->second);
        }
    }

    w.channels("txcm", "tx-channel");
    w.channels("rxcm", "rx-channel");
    w.textWithFlag("clock-source");
    w.textWithFlag("freq");
    w.textIfGiven("tx-freq");
    w.textIfGiven("rx-freq");
    w.textIfGiven("rate");
    if (vm.count("rate")) tree.put("rate-given", true);
    w.numberIfGiven("tx-resample-ratio");
    w.numberIfGiven("rx-resample-ratio");
    w.switchIfGiven("split");
    w.switchIfGiven("merge");
    if (vm.count("rx-cbw")) tree.put("rx-cbw", w.value<uint32_t>("rx-cbw"));
    // A bandwidth given without a rate of its own sets the rate of its side: the
    // Rx rate is the Rx bandwidth over the Rx resampling ratio, the Tx rate the
    // Tx bandwidth (taken only under the default preset) times the Tx ratio. A
    // preset's 20 MHz rate would sample a wider channel too slowly, and would
    // misstate the rate of a recording and of simulated offsets.
    const bool txBandwidthGiven = vm.count("cbw") && preset == FrontEndModePreset::DEFAULT;
    if (!vm.count("rate") && !vm.count("resampling") && (txBandwidthGiven || vm.count("rx-cbw"))) {
        const auto presetRate = tree.get_optional<std::string>("rate");
        boost::optional<std::string> txRate = presetRate, rxRate = presetRate;
        // The implied rate in MHz, refused outside the radio's hardware sheet.
        const auto impliedRate = [&](const char* option, double ratio, bool over, const char* side,
                                     const std::pair<double, double>& range) {
            const auto cbw = w.value<uint32_t>(option);
            const double rate = over ? cbw / ratio : cbw * ratio;
            requireWithinHardwareSheet(rate * 1e6, range,
                                       fmt::format("--{} {} at the {} resampling ratio {:g} (a rate of {:g} MHz)",
                                                   option, cbw, side, ratio, rate),
                                       std::string(side) + " sampling rate");
            return fmt::format("{}", rate);
        };
        if (txBandwidthGiven)
            txRate = impliedRate("cbw", tree.get<double>("tx-resample-ratio", 1.0), false, "Tx",
                                 frontEnd->getTxSamplingRateRange(0));
        if (vm.count("rx-cbw"))
            rxRate = impliedRate("rx-cbw", tree.get<double>("rx-resample-ratio", 1.0), true, "Rx",
                                 frontEnd->getRxSamplingRateRange(0));
        tree.put("rate", fmt::format("{},{}", txRate.value_or(*rxRate), rxRate.value_or(*txRate)));
    }
    w.textWithFlag("tx-ant");
    w.numberIfGiven("tx-cfo");
    w.numberIfGiven("tx-sfo");
    w.numberIfGiven("rx-cfo");
    w.numberIfGiven("rx-sfo");
    w.textWithFlag("rx-ant");
    w.numberIfGiven("master-clock-rate");
    w.numberWithFlag("txpower");
    w.numberWithFlag("rx-gain");
    tree.put("agc", w.value<bool>("agc"));
    w.numberIfGiven("filter-bw");
    w.signalFileIfGiven("tx-to-file");
    w.signalFileIfGiven("tx-from-file");
    if (vm.count("tx-from-file-delay")) tree.put("tx-from-file-delay", w.value<double>("tx-from-file-delay"));
    if (vm.count("tx-from-file-repeat")) tree.put("tx-from-file-repeat", w.value<unsigned>("tx-from-file-repeat"));
    w.signalFileIfGiven("rx-to-file");
    w.numberIfGiven("rx-to-file-delayed-start");
    w.signalFileIfGiven("rx-from-file");
    w.numberIfGiven("rx-sensitivity");
    w.switchIfGiven("bypass-fir");
    w.numberIfGiven("rx-cp-offset");
    w.iqMismatch("tx-iq-mismatch");
    w.iqMismatch("rx-iq-mismatch");
    tree.put("mt", w.value<uint32_t>("mt"));
    w.textIfGiven("source-address-filter");
    w.textIfGiven("destination-address-filter");
    w.switchIfGiven("no-iq");
    w.textIfGiven("plot");
    w.textIfGiven("plot-engine");
    return tree;
}
