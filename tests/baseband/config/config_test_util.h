// Small helpers shared by the configuration tests.
#pragma once

#include "baseband/config/formats/config_text.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace zdtest {

// Turns plain C++ literals into the coder arrays the configuration code works with, and turns such
// arrays back into standard strings and vectors, so a test can compare a whole result with one
// EXPECT_EQ.
inline coder::array<char, 2> text(const std::string& s)
{
    return ZD::config::makeText(s);
}

inline std::string str(const coder::array<char, 2>& t)
{
    return std::string(ZD::config::view(t));
}

inline coder::array<double, 2> row(std::initializer_list<double> values)
{
    coder::array<double, 2> r;
    r.set_size(1, static_cast<int>(values.size()));
    int i = 0;
    for (double v : values) r[i++] = v;
    return r;
}

// Flattens in storage order and drops the shape, so a test that cares about dimensions has to
// check size() itself.
template <typename T, int N>
std::vector<T> values(const coder::array<T, N>& a)
{
    return std::vector<T>(a.begin(), a.end());
}

inline coder::array<ZD::TextCell, 2> texts(std::initializer_list<const char*> words)
{
    coder::array<ZD::TextCell, 2> r;
    r.set_size(1, static_cast<int>(words.size()));
    int i = 0;
    for (const char* w : words) r[i++].f1 = text(w);
    return r;
}

}  // namespace zdtest
