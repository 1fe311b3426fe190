#include "baseband/config/tones/ofdm_info_legacy.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/tones/tone_indices_preeht.h"
#include "baseband/numeric/option_words.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <mutex>

namespace ZD {

namespace wlan::internal {

namespace {

// Appends the runs lo..hi (without 0) and the pilots of one tone plan.
struct Run {
    int lo;
    int hi;
};

void fillRuns(std::initializer_list<Run> runs, coder::array<double, 1>& active)
{
    int count = 0;
    for (const Run& r : runs) count += r.hi - r.lo + 1;
    active.set_size(count);
    int i = 0;
    for (const Run& r : runs) {
        for (int k = r.lo; k <= r.hi; ++k) active[i++] = k;
    }
}

void fillList(std::initializer_list<int> values, coder::array<double, 1>& out)
{
    out.set_size(static_cast<int>(values.size()));
    int i = 0;
    for (int v : values) out[i++] = v;
}

enum class Plan { NonHT, HtVht };

struct FieldInfo {
    double fftLength;
    double numSubchannels;
};

// The active tones of a plan and the positions of its data and pilot tones among them.
void occupiedTones(double numSubchannels, Plan plan, coder::array<double, 1>& active,
                   coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions)
{
    // The pilot list lives on the stack for every plan up to 16 subchannels.
    double pilotStore[64];
    coder::array<double, 1> pilots;
    pilots.set(pilotStore, 64);
    if (plan == Plan::NonHT) {
        nonHTToneIndices(numSubchannels, active, pilots);
    } else {
        htVhtToneIndices(numSubchannels, active, pilots);
    }
    preEHTOccupiedIndices(active, pilots, dataPositions, pilotPositions);
}

// occupiedTones of the bandwidths there are (1 to 16 subchannels), worked
// out once per process and plan; nullptr for other counts.
struct OccupiedTones {
    coder::array<double, 1> active, dataPositions, pilotPositions;
};

const OccupiedTones* knownOccupiedTones(double numSubchannels, Plan plan)
{
    constexpr double kCounts[] = {1.0, 2.0, 4.0, 8.0, 16.0};
    constexpr int kPlans = 2;
    static std::once_flag made[std::size(kCounts) * kPlans];
    static OccupiedTones tones[std::size(kCounts) * kPlans];
    for (std::size_t i = 0; i < std::size(kCounts); ++i) {
        if (numSubchannels != kCounts[i]) continue;
        const std::size_t at = i * kPlans + (plan == Plan::NonHT ? 0 : 1);
        OccupiedTones& t = tones[at];
        std::call_once(made[at], [&] { occupiedTones(kCounts[i], plan, t.active, t.dataPositions, t.pilotPositions); });
        return &t;
    }
    return nullptr;
}

// Fills the common outputs from the tone plan; returns N and S.
FieldInfo fillInfo(double fftLength, double numSubchannels, Plan plan, coder::array<double, 1>& active,
                   coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                   coder::array<double, 1>& pilotPositions, double& numTones)
{
    if (const OccupiedTones* known = knownOccupiedTones(numSubchannels, plan)) {
        active = known->active;
        dataPositions = known->dataPositions;
        pilotPositions = known->pilotPositions;
    } else {
        occupiedTones(numSubchannels, plan, active, dataPositions, pilotPositions);
    }
    bins.set_size(active.numel());
    for (int i = 0; i < active.numel(); ++i) bins[i] = active[i] + (fftLength / 2.0 + 1.0);
    numTones = active.numel();
    return {fftLength, numSubchannels};
}

bool isLong(const coder::array<char, 2>& guardInterval)
{
    return guardInterval.numel() == 4 && std::memcmp(guardInterval.data(), "Long", 4) == 0;
}

// `Bandwidth` is the bandwidth text, held or as a fixed word.
template <class Bandwidth>
double familyMember(const Bandwidth& bandwidth, Plan plan, double cpPerSubchannel, coder::array<double, 1>& active,
                    coder::array<double, 1>& bins, coder::array<double, 1>& binsCopy,
                    coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                    double& sampleRate, double& cpLength, double& numSubchannels, double& numTones)
{
    double s = 0.0;
    const double fftLength = cbw2nfft(bandwidth, s);
    fillInfo(fftLength, s, plan, active, bins, dataPositions, pilotPositions, numTones);
    binsCopy = bins;
    sampleRate = 20.0e6 * s;
    cpLength = cpPerSubchannel * s;
    numSubchannels = s;
    return fftLength;
}

}  // namespace

void nonHTToneIndices(double numSubchannels, coder::array<double, 1>& active, coder::array<double, 1>& pilots)
{
    if (numSubchannels == 1.0) {
        fillRuns({{-26, -1}, {1, 26}}, active);
        fillList({-21, -7, 7, 21}, pilots);
        return;
    }
    const double width = 64.0 * (numSubchannels - 1.0);
    // A count that is not a number gives one block at a NaN offset.
    const int blocks = std::isnan(width) ? 1 : (width < 0.0 ? 0 : static_cast<int>(std::trunc(width / 64.0)) + 1);
    active.set_size(52 * blocks);
    pilots.set_size(4 * blocks);
    int a = 0;
    int p = 0;
    for (int b = 0; b < blocks; ++b) {
        const double offset = 64.0 * b - width / 2.0;
        for (int k = -26; k <= 26; ++k) {
            if (k != 0) active[a++] = k + offset;
        }
        for (int k : {-21, -7, 7, 21}) pilots[p++] = k + offset;
    }
}

void htVhtToneIndices(double numSubchannels, coder::array<double, 1>& active, coder::array<double, 1>& pilots)
{
    const double s = std::trunc(numSubchannels);
    if (s == 1.0) {
        fillRuns({{-28, -1}, {1, 28}}, active);
        fillList({-21, -7, 7, 21}, pilots);
    } else if (s == 2.0) {
        fillRuns({{-58, -2}, {2, 58}}, active);
        fillList({-53, -25, -11, 11, 25, 53}, pilots);
    } else if (s == 4.0) {
        fillRuns({{-122, -2}, {2, 122}}, active);
        fillList({-103, -75, -39, -11, 11, 39, 75, 103}, pilots);
    } else {
        fillRuns({{-250, -130}, {-126, -6}, {6, 126}, {130, 250}}, active);
        fillList({-231, -203, -167, -139, -117, -89, -53, -25, 25, 53, 89, 117, 139, 167, 203, 231}, pilots);
    }
}

double vhtOFDMInfo(const coder::array<char, 2>& bandwidth, const coder::array<char, 2>& guardInterval,
                   coder::array<double, 1>& active, coder::array<double, 1>& bins, coder::array<double, 1>& binsCopy,
                   coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                   double& sampleRate, double& cpLength, double& numSubchannels, double& numTones)
{
    return familyMember(bandwidth, Plan::HtVht, isLong(guardInterval) ? 16.0 : 8.0, active, bins, binsCopy,
                        dataPositions, pilotPositions, sampleRate, cpLength, numSubchannels, numTones);
}

double vhtOFDMInfo(const char bandwidth[5], const coder::array<char, 2>& guardInterval,
                   coder::array<double, 1>& active, coder::array<double, 1>& bins, coder::array<double, 1>& binsCopy,
                   coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                   double& sampleRate, double& cpLength, double& numSubchannels, double& numTones)
{
    return familyMember(bandwidth, Plan::HtVht, isLong(guardInterval) ? 16.0 : 8.0, active, bins, binsCopy,
                        dataPositions, pilotPositions, sampleRate, cpLength, numSubchannels, numTones);
}

double b_vhtOFDMInfo(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& active,
                     coder::array<double, 1>& bins, coder::array<double, 1>& binsCopy,
                     coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                     double& sampleRate, double& cpLength, double& numSubchannels, double& numTones)
{
    return familyMember(bandwidth, Plan::HtVht, 16.0, active, bins, binsCopy, dataPositions, pilotPositions, sampleRate,
                        cpLength, numSubchannels, numTones);
}

double b_vhtOFDMInfo(const char bandwidth[5], coder::array<double, 1>& active, coder::array<double, 1>& bins,
                     coder::array<double, 1>& binsCopy, coder::array<double, 1>& dataPositions,
                     coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                     double& numSubchannels, double& numTones)
{
    return familyMember(bandwidth, Plan::HtVht, 16.0, active, bins, binsCopy, dataPositions, pilotPositions, sampleRate,
                        cpLength, numSubchannels, numTones);
}

double vhtOFDMInfo(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& active,
                   coder::array<double, 1>& bins, coder::array<double, 1>& binsCopy,
                   coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                   double& sampleRate, double& cpLength, double& numSubchannels, double& numTones)
{
    return familyMember(bandwidth, Plan::NonHT, 16.0, active, bins, binsCopy, dataPositions, pilotPositions, sampleRate,
                        cpLength, numSubchannels, numTones);
}

double vhtOFDMInfo(const char bandwidth[5], coder::array<double, 1>& active, coder::array<double, 1>& bins,
                   coder::array<double, 1>& binsCopy, coder::array<double, 1>& dataPositions,
                   coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                   double& numSubchannels, double& numTones)
{
    return familyMember(bandwidth, Plan::NonHT, 16.0, active, bins, binsCopy, dataPositions, pilotPositions, sampleRate,
                        cpLength, numSubchannels, numTones);
}

}  // namespace wlan::internal

double wlanNonHTOFDMInfo(const wlanNonHTConfig& cfg, double cpLength[2], coder::array<double, 1>& active,
                         coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                         coder::array<double, 1>& pilotPositions, double& sampleRate, double& numSubchannels,
                         double& numTones)
{
    double s = 0.0;
    const double n = wlan::internal::cbw2nfft(cfg.ChannelBandwidth, s);
    wlan::internal::fillInfo(n, s, wlan::internal::Plan::NonHT, active, bins, dataPositions, pilotPositions,
                             numTones);
    cpLength[0] = 32.0 * s;
    cpLength[1] = 0.0;
    sampleRate = wlan::internal::cbwStr2Num(cfg.ChannelBandwidth) * 1.0e6;
    numSubchannels = s;
    return n;
}

double wlanHTOFDMInfo(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& active,
                      coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                      coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                      double& numSubchannels, double& numTones)
{
    coder::array<double, 1> binsCopy;
    return wlanHTOFDMInfo(bandwidth, active, bins, binsCopy, dataPositions, pilotPositions, sampleRate, cpLength,
                          numSubchannels, numTones);
}

double wlanHTOFDMInfo(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& active,
                      coder::array<double, 1>& bins, coder::array<double, 1>& binsCopy,
                      coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                      double& sampleRate, double& cpLength, double& numSubchannels, double& numTones)
{
    // The longest bandwidth word fits on the stack: completing takes nothing from the heap.
    char wordChars[8];
    coder::array<char, 2> word;
    word.set(wordChars, 1, 8);
    const int matches = get_match(bandwidth, word);
    if (matches >= 2) word.set_size(1, 0);  // ambiguous: the empty text, that is 20 MHz
    return wlan::internal::b_vhtOFDMInfo(word, active, bins, binsCopy, dataPositions, pilotPositions, sampleRate,
                                         cpLength, numSubchannels, numTones);
}

double wlanHTOFDMInfo(const b_wlanHTConfig& cfg, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                      coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                      double& sampleRate, double& cpLength, double& numSubchannels, double& numTones)
{
    coder::array<double, 1> binsCopy;
    return wlan::internal::vhtOFDMInfo(cfg.ChannelBandwidth.data(), cfg.GuardInterval, active, bins, binsCopy,
                                       dataPositions, pilotPositions, sampleRate, cpLength, numSubchannels, numTones);
}

double wlanHTOFDMInfo(const wlanHTConfig& cfg, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                      coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                      double& sampleRate, double& cpLength, double& numSubchannels, double& numTones)
{
    coder::array<double, 1> binsCopy;
    return wlan::internal::b_vhtOFDMInfo(cfg.ChannelBandwidth.data(), active, bins, binsCopy, dataPositions,
                                         pilotPositions, sampleRate, cpLength, numSubchannels, numTones);
}

double wlanVHTOFDMInfo(const b_wlanVHTConfig& cfg, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                       coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                       double& sampleRate, double& cpLength, double& numSubchannels, double& numTones)
{
    coder::array<double, 1> binsCopy;
    return wlan::internal::vhtOFDMInfo(cfg.ChannelBandwidth, cfg.GuardInterval, active, bins, binsCopy, dataPositions,
                                       pilotPositions, sampleRate, cpLength, numSubchannels, numTones);
}

double wlanVHTOFDMInfo(const wlanVHTConfig& cfg, coder::array<double, 1>& active, coder::array<double, 1>& bins,
                       coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                       double& sampleRate, double& cpLength, double& numSubchannels, double& numTones)
{
    coder::array<double, 1> binsCopy;
    return wlan::internal::b_vhtOFDMInfo(cfg.ChannelBandwidth, active, bins, binsCopy, dataPositions, pilotPositions,
                                         sampleRate, cpLength, numSubchannels, numTones);
}

}  // namespace ZD
