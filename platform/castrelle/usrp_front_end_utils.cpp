#include "platform/castrelle/usrp_front_end_utils.h"

#include <algorithm>
#include <cctype>

namespace {
const std::string kVirtualSDRPrefix = "virtualsdr";
constexpr std::size_t kMaxSequenceDigits = 9;
}  // namespace

namespace USRPFrontEndUtils {

bool isVirtualSDRName(const std::string& name) {
    if (name.size() <= kVirtualSDRPrefix.size() || name.compare(0, kVirtualSDRPrefix.size(), kVirtualSDRPrefix) != 0)
        return false;
    const auto digits = name.substr(kVirtualSDRPrefix.size());
    return digits.size() <= kMaxSequenceDigits &&
           std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace USRPFrontEndUtils
