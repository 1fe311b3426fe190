#pragma once

#include <boost/program_options/variables_map.hpp>
#include <memory>

#include "frame/tx_parameters.h"

class AbstractNIC;

// Writes the Tx and precoding options of a parsed sentence into the NIC's user-specified Tx
// parameters, in place, and returns a copy of the result. Format, bandwidth and coding apply only
// while the parameters hold the default preset. Throws std::invalid_argument for an unknown
// packet format, before anything is changed.
ZuvevuriruFrameTxParameters updateUserSpecifiedTxParameters(const std::shared_ptr<AbstractNIC>& nic,
                                                            const boost::program_options::variables_map& values);

// The same on a parameter record.
void applyTxOptions(ZuvevuriruFrameTxParameters& parameters, const boost::program_options::variables_map& values);
