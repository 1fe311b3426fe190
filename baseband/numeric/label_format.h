// Formats one value with snprintf into a 1 x L character row, without the
// terminating zero; a format error gives an empty row.
#pragma once

#include "baseband/numeric/coder_array.h"

#include <cstddef>
#include <cstdio>

namespace ZD::detail {

template <typename Arg>
void format_label(const char* format, Arg value, coder::array<char, 2>& out)
{
    const int length = std::snprintf(nullptr, 0, format, value);
    if (length < 0) {
        out.set_size(1, 0);
        return;
    }
    out.set_size(1, length + 1);
    std::snprintf(out.data(), static_cast<std::size_t>(length) + 1, format, value);
    out.set_size(1, length);
}

}  // namespace ZD::detail
