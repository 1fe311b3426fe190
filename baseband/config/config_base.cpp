#include "baseband/config/config_base.h"

#include <string>

namespace ZD {

namespace {
// The input may be the output itself, so it is copied before completion.
void complete(const coder::array<char, 2>& in, config::WordList words, coder::array<char, 2>& out)
{
    const std::string given(config::view(in));
    config::completeInto(given, words, out);
}
}  // namespace

void ConfigBase::validateEnumProperties(const coder::array<char, 2>& in, coder::array<char, 2>& out)
{
    complete(in, config::words::spatialMapping, out);
}

void ConfigBase::b_validateEnumProperties(const coder::array<char, 2>& in, coder::array<char, 2>& out)
{
    complete(in, config::words::channelCoding, out);
}

void ConfigBase::c_validateEnumProperties(const coder::array<char, 2>& in, coder::array<char, 2>& out)
{
    complete(in, config::words::postFECPaddingSource, out);
}

void ConfigBase::d_validateEnumProperties(const coder::array<char, 2>& in, coder::array<char, 2>& out)
{
    complete(in, config::words::shortLong, out);
}

namespace wlan::internal {

void validateParam(const coder::array<char, 2>& in, coder::array<char, 2>& out)
{
    complete(in, config::words::bandwidth5to320, out);
}

void b_validateParam(const coder::array<char, 2>& in, coder::array<char, 2>& out)
{
    complete(in, config::words::bandwidth20to320, out);
}

}  // namespace wlan::internal
}  // namespace ZD
