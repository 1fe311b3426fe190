#pragma once

#include <boost/program_options/options_description.hpp>
#include <boost/property_tree/ptree.hpp>
#include <memory>
#include <stdexcept>
#include <string>

#include "nic/abstract_hal_configuration.h"
#include "platform/castrelle/abstract_sdr_front_end.h"

// A requested Tx or Rx channel that the device lacks; the text names it and
// the channels the device has.
class UnsupportedChannelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The hardware configuration of an SDR NIC. It parses the radio options of a
// command sentence (words of other option groups are skipped), resolves the
// named presets into rates, resampling ratios and bandwidths, collects every
// setting into a flat settings tree and applies the tree to the NIC's front
// end in a fixed order. Options with defaults take part in every sentence, so
// a sentence that leaves one out applies its default again.
class SDRHALConfiguration : public AbstractHALConfiguration {
public:
    // Throws std::invalid_argument when the NIC's front end is not an SDR.
    explicit SDRHALConfiguration(const std::shared_ptr<AbstractNIC>& nic);
    ~SDRHALConfiguration() = default;

    // The option group "Software-Define Radio (SDR) Frontend Options", built
    // once per process and shared read-only.
    static std::shared_ptr<boost::program_options::options_description> HALOptionsDescription();

    void applyConfiguration(const boost::property_tree::ptree& settings) override;
    std::shared_ptr<boost::program_options::options_description> getHALOptions() override;
    void parseAndExecuteCommands(const std::string& options) override;

    // The settings tree of an option text, without applying it. Fails like
    // parseAndExecuteCommands on option errors and unknown preset names.
    boost::property_tree::ptree parseToSettings(const std::string& options);

private:
    std::shared_ptr<AbstractSDRFrontEnd> frontEnd;
};
