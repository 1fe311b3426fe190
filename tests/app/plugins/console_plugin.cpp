// A plugin for the virtual radio that writes every call it gets to standard output as
// "[console-plugin@<interface>] <call>", so that a test reading the program's output sees the
// order of the calls.
#include <boost/program_options.hpp>
#include <iostream>
#include <stdexcept>

#include "nic/abstract_nic.h"
#include "nic/plugin_interface.h"

namespace {

class ConsolePlugin : public AbstractZuvevuriruPlugin {
public:
    // Runs when the last shared pointer to the plugin goes, so this line marks the real end of the
    // object; the interrupt test expects it after finalize.
    ~ConsolePlugin() override { note("uninstalled"); }
    std::string pluginName() override { return "ConsolePlugin"; }
    std::string pluginDescription() override { return "writes its calls to standard output"; }
    std::vector<ZuvevuriruDeviceType> pluginSupportedDevices() override { return {ZuvevuriruDeviceType::VirtualSDR}; }
    // Keeps a copy of the name, so the later calls, the destructor's among them, do not need nic.
    void initialization() override { interfaceName = nic ? nic->getReferredInterfaceName() : "?"; }
    std::shared_ptr<boost::program_options::options_description> pluginOptionsDescription() override {
        auto options = std::make_shared<boost::program_options::options_description>("Console Plugin Options");
        options->add_options()("probe-tag", boost::program_options::value<std::string>(), "a tag echoed back")(
            "probe-fault", "fails inside the plugin, as a fault of the plugin would");
        return options;
    }
    void parseAndExecuteCommands(const std::string& options) override {
        // Written before the throw, so a run that ends in the fault still shows the call that
        // caused it.
        note("commands " + options);
        if (options.find("--probe-fault") != std::string::npos) throw std::logic_error("console plugin fault");
    }
    void rxHandle(const ModularZuvevuriruRxFrame&) override {}
    void finalize() override { note("finalize"); }

private:
    // std::endl flushes each line, so the lines written before a crash still reach the output.
    void note(const std::string& call) { std::cout << "[console-plugin@" << interfaceName << "] " << call << std::endl; }
    std::string interfaceName = "?";
};

}  // namespace

// C linkage keeps the symbol's name unmangled, so it can be looked up by that name in the loaded
// library; the attribute exports it even when the build hides symbols by default.
extern "C" __attribute__((visibility("default"))) std::shared_ptr<AbstractZuvevuriruPlugin> initZuvevuriruPlugin() {
    return std::make_shared<ConsolePlugin>();
}
