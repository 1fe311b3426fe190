// Rate-dependent parameters of the Non-HT, HT and VHT data fields.
#pragma once

#include "baseband/numeric/coder_array.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace ZD {
class wlanNonHTConfig;
class HTConfig;
class VHTConfig;
class c_wlanVHTConfig;
}  // namespace ZD

namespace ZD::wlan::internal {

// Non-HT: returns R.
double getRateTable(const wlanNonHTConfig* cfg, double& nbpscs, double& nsd, double& ncbps, double& ndbps,
                    double& nes, double& nss);

// HT (transmitter and receiver): returns R. MCS 0 to 31 use equal modulation
// on 1 to 4 streams, MCS 32 is the single-stream duplicate rate and MCS 33 to
// 76 use unequal modulation on 2 to 4 streams (N_BPSCS is then the mean over
// the streams). An MCS outside 0 to 76 has no rate: every value is NaN.
double getRateTable(const HTConfig* cfg, double& nbpscs, double& nsd, double& ncbps, double& ndbps, double& nes,
                    double& nss, double& mSTBC);

// VHT transmitter and receiver: per-user rows; returns N_SD.
double getRateTable(const VHTConfig* cfg, coder::array<double, 2>& rate, coder::array<double, 2>& nbpscs,
                    coder::array<double, 2>& ncbps, coder::array<double, 2>& ndbps, coder::array<double, 2>& nes,
                    coder::array<double, 2>& nss, coder::array<double, 2>& mSTBC);

// VHT single-user template (BCC): rows with the first user's values; N_SS as one value.
double getRateTable(const c_wlanVHTConfig& cfg, coder::array<double, 2>& rate, coder::array<double, 2>& nbpscs,
                    coder::array<double, 2>& ncbps, coder::array<double, 2>& ndbps, coder::array<double, 2>& nes,
                    coder::array<double, 2>& mSTBC, double& nss);

// One value per user: up to four users (all a VHT PPDU carries) are held
// inline, so working them out takes no memory; a configuration with more
// users keeps them on the heap.
template <class T>
class PerUserValues {
public:
    void assign(int count, T value)
    {
        count_ = count > 0 ? static_cast<std::size_t>(count) : 0;
        if (count_ > kInline) {
            heap_.assign(count_, value);
        } else {
            std::fill_n(inline_.begin(), count_, value);
        }
    }
    T& operator[](std::size_t i) { return count_ > kInline ? heap_[i] : inline_[i]; }
    const T& operator[](std::size_t i) const { return count_ > kInline ? heap_[i] : inline_[i]; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

private:
    static constexpr std::size_t kInline = 4;
    std::size_t count_ = 0;
    std::array<T, kInline> inline_{};
    std::vector<T> heap_;
};

// Per-user VHT rates as the derived values read them. A user whose MCS or
// stream count is missing from its row gets NaN values.
struct VHTUserRates {
    double nsd = 0.0;
    double mSTBC = 1.0;
    PerUserValues<double> rate, nbpscs, ncbps, ndbps, nes, nss;
    PerUserValues<unsigned char> bcc;
};
void vhtUserRates(const VHTConfig& cfg, bool alwaysBCC, VHTUserRates& out);

}  // namespace ZD::wlan::internal
