#pragma once

#include <boost/program_options/options_description.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nic/abstract_nic.h"

// The process-wide registry of NICs by interface name. NICs are created on first
// request, for SDR interfaces only, and live until the process ends. Not locked:
// calls must not overlap.
class NICPortal {
public:
    static std::shared_ptr<NICPortal> getInstance();

    // Throws std::out_of_range "invalid map<K, T> key" for a name that is no SDR
    // name, and the NIC's construction error for one that no front end resolves.
    std::shared_ptr<AbstractNIC> getNIC(const std::string& name);

    // Every registered NIC, in ascending order of interface name.
    std::vector<std::shared_ptr<AbstractNIC>> getAllNICs();

    // The option groups of the SDR hardware configuration: one group, the same
    // object at every call.
    std::vector<std::shared_ptr<boost::program_options::options_description>> getAllHALOptions();

private:
    NICPortal() = default;
    static std::map<std::string, std::shared_ptr<AbstractNIC>>& nicNameMap();
};
