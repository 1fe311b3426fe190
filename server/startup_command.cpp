#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/program_options/variables_map.hpp>
#include <fmt/format.h>

#include "nic/plugin_manager.h"
#include "platform/vornique/global_preference.h"
#include "platform/vornique/logging_service.h"
#include "server/command_execution_service.h"
#include "server/command_options.h"

namespace po = boost::program_options;

namespace {

const char* const kLevelNames = "veryverbose (vv), verbose (v), debug, detail, info, warning, error";
const char* const kAspectNames = "general, baseband, nic, crypto, frontend, nicservice, plugin, platform";

std::string checkedLevel(const std::string& option, const std::string& level) {
    if (!LoggingService::parseLevel(level))
        throw OperatorInputError(fmt::format("the level ('{}') of option '--{}' is invalid; accepted: {}", level, option,
                                             kLevelNames));
    return level;
}

// An entry is "<level>" or "<aspect>:<level>"; the form "<aspect>=<level>" that the help text
// documents is read the same way. Runs of separators count as one; an entry of another shape, an
// unknown aspect or level is the operator's mistake.
void applyLogLevelEntry(LoggingService& logger, const std::string& entry) {
    std::vector<std::string> pieces;
    boost::algorithm::split(pieces, entry, boost::algorithm::is_any_of(":="), boost::algorithm::token_compress_on);
    if (pieces.size() == 1) {
        logger.setLevelAll(checkedLevel("log-level", pieces[0]));
    } else if (pieces.size() == 2 && LoggingService::parseAspect(pieces[0])) {
        logger.setLevel4Aspect(pieces[0], checkedLevel("log-level", pieces[1]));
    } else {
        throw OperatorInputError(fmt::format("the entry ('{}') of option '--log-level' is invalid; accepted: <level> or "
                                             "<aspect>:<level>, aspects: {}; levels: {}",
                                             entry, kAspectNames, kLevelNames));
    }
}

}  // namespace

void CommandExecutionServiceImpl::executeStartupCommand(const std::string& sentence) const {
    std::vector<std::string> ignored;
    po::variables_map values;
    CommandOptions::storeAllowingUnregistered(CommandOptions::splitWords(sentence), *startupOptions, values, ignored);
    // Every sentence is checked now, before any runs: values of the platform's own groups, and
    // the words of a sentence without an interface.
    checkSentenceWithoutInterface(parseSentence(sentence));

    const auto logger = LoggingService::getInstance();
    if (values.count("plugin-dir")) ZuvevuriruPluginManager::pluginDir = values["plugin-dir"].as<std::string>();
    if (values.count("skip-nic")) GlobalPreference::getRuntimeTransientInstance()->setBool("skip-nic", true);
    if (values.count("display-level"))
        logger->setLevelAll(checkedLevel(
            "display-level",
            boost::algorithm::trim_copy(boost::algorithm::to_lower_copy(values["display-level"].as<std::string>()))));
    if (values.count("log-level")) {
        for (const auto& entry : values["log-level"].as<std::vector<std::string>>()) applyLogLevelEntry(*logger, entry);
    }
    if (values.count("file-log-level")) {
        for (const auto& entry : values["file-log-level"].as<std::vector<std::string>>())
            logger->setLevel4Aspect("platform", entry);
    }
}
