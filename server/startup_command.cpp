#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/program_options/variables_map.hpp>

#include "nic/plugin_manager.h"
#include "platform/vornique/global_preference.h"
#include "platform/vornique/logging_service.h"
#include "server/command_execution_service.h"
#include "server/command_options.h"

namespace po = boost::program_options;

namespace {

// An entry is "<level>" or "<aspect>:<level>"; the form "<aspect>=<level>" that the help text
// documents is read the same way. Runs of separators count as one; other shapes are skipped.
void applyLogLevelEntry(LoggingService& logger, const std::string& entry) {
    std::vector<std::string> pieces;
    boost::algorithm::split(pieces, entry, boost::algorithm::is_any_of(":="), boost::algorithm::token_compress_on);
    if (pieces.size() == 1)
        logger.setLevelAll(pieces[0]);
    else if (pieces.size() == 2)
        logger.setLevel4Aspect(pieces[0], pieces[1]);
}

}  // namespace

void CommandExecutionServiceImpl::executeStartupCommand(const std::string& sentence) const {
    std::vector<std::string> ignored;
    const auto parsed = CommandOptions::parseAllowingUnregistered(CommandOptions::splitWords(sentence),
                                                                  *startupOptions, ignored);
    po::variables_map values;
    po::store(parsed, values);
    po::notify(values);

    const auto logger = LoggingService::getInstance();
    if (values.count("plugin-dir")) ZuvevuriruPluginManager::pluginDir = values["plugin-dir"].as<std::string>();
    if (values.count("skip-nic")) GlobalPreference::getRuntimeTransientInstance()->setBool("skip-nic", true);
    if (values.count("display-level"))
        logger->setLevelAll(boost::algorithm::trim_copy(boost::algorithm::to_lower_copy(values["display-level"].as<std::string>())));
    if (values.count("log-level")) {
        for (const auto& entry : values["log-level"].as<std::vector<std::string>>()) applyLogLevelEntry(*logger, entry);
    }
    if (values.count("file-log-level")) {
        for (const auto& entry : values["file-log-level"].as<std::vector<std::string>>())
            logger->setLevel4Aspect("platform", entry);
    }
}
