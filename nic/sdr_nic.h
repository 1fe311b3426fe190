#pragma once

#include <memory>
#include <string>

#include "nic/abstract_nic_impl.h"
#include "platform/castrelle/abstract_sdr_front_end.h"

// A NIC over a software-defined radio (a USRP or a virtual radio).
class SDRNIC : public virtual AbstractNIC {
public:
    // The SDR NIC of that name, created with its plugin manager and plugins on
    // first use. Throws std::out_of_range "invalid unordered_map<K, T> key" for
    // a name that is no SDR name.
    static std::shared_ptr<SDRNIC> getInstance(const std::string& name);

    // True for a discovered USRP's name or a virtual radio's name.
    static bool isSDRName(const std::string& name);

    const std::shared_ptr<AbstractSDRFrontEnd>& getSDRFrontEnd() const { return sdrFrontEnd; }

protected:
    explicit SDRNIC(const std::string& name);
    ~SDRNIC() = default;

    std::shared_ptr<AbstractSDRFrontEnd> sdrFrontEnd;
};

class SDRNICImpl final : public SDRNIC, public AbstractNICImpl {
public:
    explicit SDRNICImpl(const std::string& name);
};
