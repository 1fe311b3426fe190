#include "baseband/config/tones/pilot_indices_eht.h"

#include <cmath>
#include <vector>

namespace ZD::wlan::internal {

namespace {

enum class Group { A, B, C };

int truncated(double v)
{
    if (!std::isfinite(v)) return 0;
    const double t = std::trunc(v);
    return t > 1.0e6 ? 1000000 : (t < -1.0e6 ? -1000000 : static_cast<int>(t));
}

Group groupOf(int size, bool with968)
{
    if (size == 26 || size == 52) return Group::A;
    if (size == 106 || size == 242 || size == 484 || (with968 && size == 968)) return Group::B;
    return Group::C;
}

const std::vector<int>& half40(Group g)
{
    static const std::vector<int> a = {10, 24, 36, 50, 64, 78, 90, 104, 116, 130, 144, 158, 170, 184, 198, 212, 224, 238};
    static const std::vector<int> b = {10, 36, 78, 104, 144, 170, 212, 238};
    return g == Group::A ? a : b;
}

// 256 minus the list reversed, then 256 plus the list.
std::vector<int> mirroredAbout(int centre, const std::vector<int>& h)
{
    std::vector<int> out;
    for (auto it = h.rbegin(); it != h.rend(); ++it) out.push_back(centre - *it);
    for (int v : h) out.push_back(centre + v);
    return out;
}

const std::vector<int>& half80(Group g)
{
    static const std::vector<int> a = mirroredAbout(256, half40(Group::A));
    static const std::vector<int> b = mirroredAbout(256, half40(Group::B));
    static const std::vector<int> c = {256 - 238, 256 - 170, 256 - 104, 256 - 36, 256 + 10, 256 + 78, 256 + 144, 256 + 212};
    return g == Group::A ? a : (g == Group::B ? b : c);
}

std::vector<int> half160(int size) { return mirroredAbout(512, half80(groupOf(size, false))); }

void writeSymmetric(const std::vector<int>& h, coder::array<double, 1>& out)
{
    const int n = static_cast<int>(h.size());
    out.set_size(2 * n);
    for (int i = 0; i < n; ++i) {
        out[i] = -h[static_cast<std::size_t>(n - 1 - i)];
        out[n + i] = h[static_cast<std::size_t>(i)];
    }
}

}  // namespace

void cbw160Indices(double ruSize, coder::array<double, 1>& out)
{
    const std::vector<int> h = half160(truncated(ruSize));
    out.set_size(static_cast<int>(h.size()));
    for (std::size_t i = 0; i < h.size(); ++i) out[static_cast<int>(i)] = h[i];
}

void ehtPilotSubcarrierIndices(double bandwidth, const coder::array<double, 2>& ruSizes, coder::array<double, 1>& out)
{
    if (ruSizes.numel() == 0) {
        out.set_size(0);
        return;
    }
    const int bw = truncated(bandwidth);
    const int size = truncated(ruSizes[0]);
    if (bw == 20 || bw == 40) {
        const Group g = groupOf(size, false) == Group::A ? Group::A : Group::B;
        if (bw == 40) {
            writeSymmetric(half40(g), out);
        } else {
            static const std::vector<int> a = {10, 22, 36, 48, 62, 76, 90, 102, 116};
            static const std::vector<int> b = {22, 48, 90, 116};
            writeSymmetric(g == Group::A ? a : b, out);
        }
        return;
    }
    if (bw == 80) {
        writeSymmetric(half80(groupOf(size, true)), out);
        return;
    }
    if (bw == 160) {
        const bool inline160 = size == 26 || size == 52 || size == 106 || size == 242 || size == 484 || size == 996;
        if (inline160) {
            // The lower and upper 80 MHz halves in the order of the HE construction.
            const std::vector<int>& h80 = half80(groupOf(size, false));
            std::vector<int> y;
            for (int v : h80) y.push_back(v - 512);
            for (int v : h80) y.push_back(v + 512);
            writeSymmetric(y, out);
            return;
        }
        writeSymmetric(half160(size), out);
        return;
    }
    writeSymmetric(mirroredAbout(1024, half160(size)), out);
}

}  // namespace ZD::wlan::internal
