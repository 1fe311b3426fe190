// A plugin that records every call it gets in the shared call log, as
// "<plugin>@<interface> <call>". Built once per configuration by the tests.
#include <boost/program_options.hpp>
#include <stdexcept>

#include "nic/abstract_nic.h"
#include "nic/plugin_interface.h"
#include "plugin_call_log.h"

namespace {

class RecordingPlugin : public AbstractZuvevuriruPlugin {
public:
    std::string pluginName() override { return TEST_PLUGIN_NAME; }
    std::string pluginDescription() override { return "records the calls it gets"; }
    std::vector<ZuvevuriruDeviceType> pluginSupportedDevices() override {
        return {static_cast<ZuvevuriruDeviceType>(TEST_PLUGIN_DEVICE)};
    }
    void initialization() override { note("initialization"); }
    std::shared_ptr<boost::program_options::options_description> pluginOptionsDescription() override {
        auto options = std::make_shared<boost::program_options::options_description>(TEST_PLUGIN_NAME " Options");
        options->add_options()(TEST_PLUGIN_NAME "-tag", boost::program_options::value<std::string>(), "a tag");
        return options;
    }
    void parseAndExecuteCommands(const std::string& options) override { note("commands " + options); }
    void rxHandle(const ModularZuvevuriruRxFrame& frame) override {
        note("rx " + (frame.frameHeader ? "task " + std::to_string(frame.frameHeader->taskId) : std::string("plain")));
#ifdef TEST_PLUGIN_THROWS_ON_RX
        throw std::runtime_error("fault injected by the test plugin");
#endif
    }
    void finalize() override { note("finalize"); }

private:
    void note(const std::string& call) {
        PluginCallLog::record(pluginName() + "@" + (nic ? nic->getReferredInterfaceName() : std::string("?")) + " " +
                              call);
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) std::shared_ptr<AbstractZuvevuriruPlugin> initZuvevuriruPlugin() {
    return std::make_shared<RecordingPlugin>();
}
