// The HE MU recovery configuration the HE-SIG-B tests start from: after an
// HE-SIG-A without SIG-B compression, SIG-B MCS 0 without DCM.
#pragma once

#include "baseband/config/formats/config_text.h"
#include "baseband/config/formats/recovery_config_he.h"

namespace he_sig_test {

inline ZD::wlanHERecoveryConfig muRecovery(const char* cbw, double numSIGBSymbols)
{
    ZD::wlanHERecoveryConfig cfg;
    cfg.b_init(ZD::config::makeText(cbw), 1000.0);
    cfg.SIGBCompression = 0.0;
    cfg.SIGBMCS = 0.0;
    cfg.SIGBDCM = 0.0;
    cfg.NumSIGBSymbols = numSIGBSymbols;
    return cfg;
}

}  // namespace he_sig_test
