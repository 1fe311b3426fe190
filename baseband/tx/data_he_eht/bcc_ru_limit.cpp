/*
 * Compares the RU's tone count with the shared limit and throws when it is exceeded: 242 tones
 * return quietly, 484 are refused.
 */
#include "baseband/tx/data_he_eht/bcc_ru_limit.h"

#include <stdexcept>
#include <string>

#include "baseband/tx/data/data_field_common.h"

namespace ZD::wlan::internal {

void requireBCCRUSize(std::string_view format, double ruTones)
{
    if (!(ruTones > kWidestBCCRU)) return;
    throw std::invalid_argument(std::string(format) + ": BCC on an RU of " + describeValue(ruTones) +
                                " tones; BCC codes RUs of at most 242 tones, wider ones are LDPC-coded only");
}

}  // namespace ZD::wlan::internal
