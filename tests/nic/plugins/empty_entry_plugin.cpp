// A plugin whose entry returns no plugin object.
#include "nic/plugin_interface.h"

extern "C" __attribute__((visibility("default"))) std::shared_ptr<AbstractZuvevuriruPlugin> initZuvevuriruPlugin() {
    return nullptr;
}
