#include <boost/lexical_cast.hpp>
#include <boost/program_options/errors.hpp>
#include <boost/program_options/variables_map.hpp>
#include <boost/property_tree/exceptions.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <iostream>
#include <thread>

#include "frame/front_end_mode_preset.h"
#include "frame/sdr_resampling_preset.h"
#include "nic/abstract_hal_configuration.h"
#include "nic/abstract_nic.h"
#include "nic/nic_portal.h"
#include "nic/plugin_manager.h"
#include "nic/sdr_hal_configuration.h"
#include "nic/sdr_nic.h"
#include "platform/castrelle/abstract_sdr_front_end.h"
#include "platform/castrelle/front_end_factory.h"
#include "platform/castrelle/usrp_front_end_discovery.h"
#include "platform/vornique/logging_service.h"
#include "server/command_execution_service.h"
#include "server/command_options.h"
#include "server/process_end.h"
#include "server/tx_option_translation.h"
#include "server/zuvevuriru_server.h"

namespace po = boost::program_options;

namespace {

bool isSDRDevice(ZuvevuriruDeviceType type) {
    return type == ZuvevuriruDeviceType::VirtualSDR || type == ZuvevuriruDeviceType::USRP ||
           type == ZuvevuriruDeviceType::SoapySDR;
}

// A word that begins a trailing comment of a sentence. A single "/" does not: it begins paths.
bool beginsComment(const std::string& word) {
    return !word.empty() && (word[0] == '#' || word[0] == '%' || word[0] == '|' || word.rfind("//", 0) == 0);
}

// The NIC of the interface the sentence names; a name that is neither a USRP found nor a virtual
// radio is the operator's mistake.
std::shared_ptr<AbstractNIC> namedNIC(const std::string& interfaceName) {
    if (!SDRNIC::isSDRName(interfaceName)) {
        std::string usrps;
        for (const auto& board : *USRPFrontEndDiscovery::getInstance()->getDevicesInfo(false, ""))
            if (!board.serial.empty()) usrps += (usrps.empty() ? "" : ", ") + ("usrp" + board.serial);
        throw OperatorInputError(fmt::format(
            "Unknown interface \"{}\"; accepted: virtualsdr<N> for a virtual radio (e.g. virtualsdr0), "
            "usrp<serial> for a USRP found ({}).",
            interfaceName, usrps.empty() ? "none found" : usrps));
    }
    return NICPortal::getInstance()->getNIC(interfaceName);
}

// Runs a step that reads the sentence's values; a value the radio does not accept (a bad number,
// an unknown preset, a channel the device lacks) becomes the operator's mistake, with the
// interface named.
template <typename Step>
void withSentenceValues(const std::string& interfaceName, Step step) {
    const auto rethrow = [&interfaceName](const std::exception& error) {
        throw OperatorInputError(fmt::format("<{}> {}", interfaceName, error.what()));
    };
    try {
        step();
    } catch (const boost::program_options::error& error) {
        rethrow(error);
    } catch (const boost::bad_lexical_cast& error) {
        rethrow(error);
    } catch (const boost::property_tree::ptree_error& error) {
        rethrow(error);
    } catch (const UnsupportedChannelError& error) {
        rethrow(error);
    } catch (const std::invalid_argument& error) {
        // The Tx options' own refusals (OperatorInputError) are among these.
        rethrow(error);
    }
}

void prepareSDRFrontEnd(const std::shared_ptr<AbstractNIC>& nic, const std::string& interfaceName,
                        const std::vector<std::string>& unrecognised) {
    const auto frontEnd =
        std::dynamic_pointer_cast<AbstractSDRFrontEnd>(FrontEndFactory::getFrontEndInstance(nic->getReferredInterfaceName()));
    if (!frontEnd) return;
    const auto rateWord = std::find(unrecognised.begin(), unrecognised.end(), "--master-clock-rate");
    if (rateWord != unrecognised.end() && frontEnd->getFrontEndType() == ZuvevuriruDeviceType::USRP) {
        if (rateWord + 1 == unrecognised.end())
            throw std::invalid_argument("the option '--master-clock-rate' requires an argument");
        const auto rate = boost::lexical_cast<double>(*(rateWord + 1));
        LoggingService::getInstance()->directPrint(ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Info,
                                                   "Initializing USRP device [{}] with master clock rate: {}-MHz ...",
                                                   interfaceName, rate / 1e6);
        frontEnd->setMasterClockRate(rate);
    }
    frontEnd->initializeSDRDevice();
    frontEnd->refreshHardwareInformation();
    std::cout << "\n              Hardware Information for SDR [" << interfaceName << "]"
              << frontEnd->hardwareInformationSheet() << std::endl;
}

}  // namespace

CommandExecutionServiceImpl::SentenceParse CommandExecutionServiceImpl::parseSentence(const std::string& sentence) const {
    po::options_description description;
    description.add(*platformOptions).add(*txOptions).add(*precodingOptions);
    SentenceParse result;
    CommandOptions::storeAllowingUnregistered(CommandOptions::splitWords(sentence), description, result.values,
                                              result.unrecognised);
    return result;
}

void CommandExecutionServiceImpl::checkSentenceWithoutInterface(const SentenceParse& parse) const {
    if (parse.values.count("interface")) return;
    std::vector<std::string> given;
    for (const auto& group : {txOptions, precodingOptions})
        for (const auto& option : group->options()) {
            const auto& name = option->long_name();
            if (parse.values.count(name) && !parse.values[name].defaulted()) given.push_back("--" + name);
        }
    if (!given.empty())
        throw OperatorInputError(fmt::format("{} given without an interface: Tx options apply to the NIC of their "
                                             "sentence; add -i <interface> to that sentence",
                                             fmt::join(given, " ")));
    std::vector<std::string> unknown;
    CommandOptions::parseAllowingUnregistered(parse.unrecognised, *startupOptions, unknown);
    unknown.erase(std::find_if(unknown.begin(), unknown.end(), beginsComment), unknown.end());
    if (!unknown.empty())
        throw UnsupportedOptionError(fmt::format(
            "the platform does not support the option string \"{}\" (a sentence without -i takes the platform's "
            "options only; options of a radio or a plugin need -i <interface>); see --help for the accepted options",
            CommandOptions::joinWords(unknown)));
}

void CommandExecutionServiceImpl::executeCommand(const std::string& sentence) {
    const auto parse = parseSentence(sentence);
    checkSentenceWithoutInterface(parse);
    const auto& values = parse.values;

    if (values.count("interface")) {
        const auto interfaceName = values["interface"].as<std::string>();
        const auto restText = CommandOptions::joinWords(parse.unrecognised);
        const auto nic = namedNIC(interfaceName);
        if (isSDRDevice(nic->getDeviceType()))
            withSentenceValues(interfaceName, [&] { prepareSDRFrontEnd(nic, interfaceName, parse.unrecognised); });

        std::string unknown;
        withSentenceValues(interfaceName, [&] { unknown = checkUnregisteredProgramOptions(restText, nic); });
        if (!unknown.empty())
            throw UnsupportedOptionError(fmt::format(
                "<{}> and all its plugins DO NOT support the option string \"{}\"; see --help for the accepted options",
                interfaceName, unknown));
        withSentenceValues(interfaceName, [&] {
            if (const auto configuration = nic->getConfiguration()) configuration->parseAndExecuteCommands(restText);
            updateUserSpecifiedTxParameters(nic, values);
        });
        // A plugin reads its own options; a value it cannot read is the operator's mistake too.
        withSentenceValues(interfaceName, [&] { nic->getPluginManager()->parseAndExecuteCommands(restText); });
    }

    if (values.count("quit")) {
        std::this_thread::sleep_for(std::chrono::seconds(values["quit"].as<unsigned>()));
        ZuvevuriruServer::getInstance()->stopService();
    }
    if (values.count("help")) {
        std::cout << helpText();
        endProcess(0);
    }
    if (values.count("list-presets")) {
        std::cout << FrontEndModePreset::printHelpContentForFrontEndModePreset();
        endProcess(0);
    }
    if (values.count("list-resampling-presets")) {
        std::cout << SDRResamplingPreset::printHelpContentForSDRResamplingPreset();
        endProcess(0);
    }
}

std::string CommandExecutionServiceImpl::checkUnregisteredProgramOptions(const std::string& options,
                                                                         const std::shared_ptr<AbstractNIC>& nic) {
    std::vector<std::shared_ptr<po::options_description>> groups{startupOptions, platformOptions};
    for (const auto& group : nic->getAllNICOptions()) groups.push_back(group);

    // Every group takes the options it knows, with their values, from what the groups before it
    // left; the words none takes are unknown, except a trailing comment.
    auto remaining = CommandOptions::splitWords(options);
    for (const auto& group : groups) {
        if (remaining.empty()) break;
        std::vector<std::string> unrecognised;
        CommandOptions::parseAllowingUnregistered(remaining, *group, unrecognised);
        remaining = std::move(unrecognised);
    }
    const auto comment = std::find_if(remaining.begin(), remaining.end(), beginsComment);
    remaining.erase(comment, remaining.end());
    return CommandOptions::joinWords(remaining);
}
