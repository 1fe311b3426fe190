#include <sstream>

#include "nic/plugin_manager.h"
#include "nic/nic_portal.h"
#include "server/command_execution_service.h"

std::string CommandExecutionServiceImpl::helpText() const {
    std::ostringstream out;
    out << "\n\nIf you have general questions on how to use Zuvevuriru, please visit Zuvevuriru documentation site, "
           "https://zuvevuriru.example.org/docs"
        << '\n'
        << "This help shows the latest program options provided by Zuvevuriru. The options are grouped into "
           "sections: startup, platform, packet injection (Tx) parameters, frontend (both COTS Wi-Fi NIC and SDR), "
           "and possibly several groups of plugin options collected from all installed plugins. Each section lists "
           "its options with their default values in parentheses on the left and their descriptions on the right."
        << "\n\n *** Note: We change the default max line width to 120. If you get ugly print, please enlarge your "
           "Terminal window."
        << '\n';
    out << "\n---------------  *Startup Options* --------------- " << '\n' << *startupOptions;
    out << "\n---------------  *Platform Options* --------------- " << '\n' << *platformOptions << '\n';
    out << "\n---------------  *Packet Injection (Tx) Parameter Options* --------------- " << '\n'
        << "\n*** NOTE: The Tx parameters are bound to the interface specified in current command sentence. In "
           "order to specify different Tx parameters for different frontends, just write multiple command sentences "
           "and append their Tx parameters in their sentence.\n\n"
        << *txOptions << '\n';
    out << "\n---------------  *Precoding Options (only for SDR frontend)* --------------- " << '\n'
        << *precodingOptions << '\n';
    out << "--------------- *Frontend options for COTS Wi-Fi NIC and SDR* --------------- " << '\n'
        << "\n*** NOTE: The frontend options can specify the hardware state. COTS Wi-Fi NIC and SDR share a large "
           "part of the option identifiers, but under the hood they have different implementations.\n\n";
    for (const auto& group : NICPortal::getInstance()->getAllHALOptions()) out << *group << '\n';
    out << "--------------- *Plugin Options* --------------- " << '\n';
    ZuvevuriruPluginManager::describePluginsInFolder();
    for (const auto& group : ZuvevuriruPluginManager::getPluginOptions()) out << *group << '\n';
    return out.str();
}
