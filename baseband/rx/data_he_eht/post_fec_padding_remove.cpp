#include "baseband/rx/data_he_eht/post_fec_padding_remove.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

namespace ZD::wlan::internal {

namespace {

// A count from a double: the whole part, 0 below 1 or for NaN.
std::size_t countOf(double v)
{
    if (!(v >= 1.0)) return 0;
    return v >= 1e15 ? static_cast<std::size_t>(1e15) : static_cast<std::size_t>(std::floor(v));
}

bool isBccText(const coder::array<char, 2>& coding)
{
    constexpr char kBcc[] = "bcc";
    if (coding.numel() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (std::tolower(static_cast<unsigned char>(coding[i])) != kBcc[i]) return false;
    }
    return true;
}

void removeInto(const coder::array<float, 2>& in, double block, double mSTBC, double ncbpsLast,
                coder::array<float, 1>& out)
{
    const std::size_t n = static_cast<std::size_t>(in.numel());
    out.set_size(static_cast<int>(n));
    const std::size_t kept = removePostFecPadding(std::span<const float>(in.data(), n), block, mSTBC, ncbpsLast,
                                                  std::span<float>(out.data(), n));
    out.set_size(static_cast<int>(kept));
}

}  // namespace

double postFecBlockLength(bool bcc, double rate, double ncbps, double ndbps)
{
    return bcc ? ndbps / rate : ncbps;
}

std::size_t removePostFecPadding(std::span<const float> in, double block, double mSTBC, double ncbpsLast,
                                 std::span<float> out)
{
    if (!(block > 0.0) || !std::isfinite(block)) {
        throw std::invalid_argument("post-FEC padding: block length " + std::to_string(block) +
                                    " is not a positive number");
    }
    const double length = static_cast<double>(in.size());
    const double head = block * (std::floor(length / block) - mSTBC);
    const std::size_t h = std::min(countOf(head), in.size());
    const std::size_t parts = countOf(mSTBC);
    const std::size_t tail = in.size() - h;
    const std::size_t part = parts == 0 ? 0 : tail / parts;
    const std::size_t keep = std::min(part, countOf(ncbpsLast));
    if (out.data() != in.data()) std::copy_n(in.begin(), h, out.begin());
    std::size_t w = h;
    for (std::size_t p = 0; p < parts; ++p) {
        // Within one buffer the source never lies before w.
        const float* src = in.data() + h + p * part;
        if (src != out.data() + w) std::copy_n(src, keep, out.data() + w);
        w += keep;
    }
    return w;
}

void heRemovePostFECPadding(const coder::array<float, 2>& in, const coder::array<char, 2>& coding, double mSTBC,
                            double rate, double ncbps, double ndbps, double ncbpsLast, coder::array<float, 1>& out)
{
    removeInto(in, postFecBlockLength(isBccText(coding), rate, ncbps, ndbps), mSTBC, ncbpsLast, out);
}

void heRemovePostFECPadding(const coder::array<float, 2>& in, wlan::type::ChannelCoding coding, double rate,
                            double ncbps, double ndbps, double ncbpsLast, coder::array<float, 1>& out)
{
    if (coding != wlan::type::ChannelCoding::BCC && coding != wlan::type::ChannelCoding::LDPC) {
        throw std::invalid_argument("post-FEC padding: channel coding " + std::to_string(static_cast<int>(coding)) +
                                    " is neither BCC nor LDPC");
    }
    removeInto(in, postFecBlockLength(coding == wlan::type::ChannelCoding::BCC, rate, ncbps, ndbps), 1.0, ncbpsLast,
               out);
}

}  // namespace ZD::wlan::internal
