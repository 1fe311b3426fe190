#pragma once

#include <boost/program_options/variables_map.hpp>
#include <memory>

#include "frame/tx_parameters.h"

class AbstractNIC;

// Writes the Tx and precoding options of a parsed sentence into the NIC's user-specified Tx
// parameters, in place, and returns a copy of the result. Format, bandwidth and coding apply only
// while the parameters hold the default preset (a warning names those the sentence gave under
// another preset); where BCC is forbidden, the default coding is LDPC. Throws OperatorInputError,
// before anything is changed, for a format a NIC cannot send and for a combination of options the
// transmitter cannot build (an explicit BCC where the standard forbids it, a bandwidth, MCS or
// guard interval outside the format's, an undefined VHT rate, HE modes outside HE SU).
ZuvevuriruFrameTxParameters updateUserSpecifiedTxParameters(const std::shared_ptr<AbstractNIC>& nic,
                                                            const boost::program_options::variables_map& values);

// The same on a parameter record.
void applyTxOptions(ZuvevuriruFrameTxParameters& parameters, const boost::program_options::variables_map& values);
