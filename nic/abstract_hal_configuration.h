#pragma once

#include <boost/program_options/options_description.hpp>
#include <boost/property_tree/ptree.hpp>
#include <memory>
#include <string>

class AbstractNIC;

// A NIC's hardware configuration: parses the radio options of a command sentence
// into a settings tree and applies it to the NIC's front end.
class AbstractHALConfiguration {
public:
    explicit AbstractHALConfiguration(const std::shared_ptr<AbstractNIC>& nic) : nic(nic) {}

    virtual void applyConfiguration(const boost::property_tree::ptree& settings) = 0;
    virtual std::shared_ptr<boost::program_options::options_description> getHALOptions() = 0;
    virtual void parseAndExecuteCommands(const std::string& options) = 0;

protected:
    // Objects are owned through the shared-pointer factory of their concrete class.
    ~AbstractHALConfiguration() = default;

    std::shared_ptr<AbstractNIC> nic;
};
