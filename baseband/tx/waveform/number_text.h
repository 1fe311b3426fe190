// A number as a refusal message names it: shortest fixed form, no trailing
// zeros ("2.5", "8", "nan").
#pragma once

#include <string>

namespace ZD::wlan::internal {

inline std::string numberText(double v)
{
    std::string s = std::to_string(v);
    if (s.find('.') == std::string::npos) return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace ZD::wlan::internal
