#include "baseband/config/parameters/sig_coding_eht.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/config/formats/config_eht.h"
#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/ru/allocation_memo_eht.h"
#include "baseband/config/ru/ru_allocation_eht.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZD::wlan::internal {

double ehtSIGRateTable(double mcs, double& nbpscs, double& ncbps, double& nsd, double& ndbps, double& nss)
{
    const double m = std::trunc(mcs);
    nbpscs = m == 0.0 ? 1.0 : (m == 1.0 ? 2.0 : (m == 3.0 ? 4.0 : 1.0));
    nsd = (m == 0.0 || m == 1.0 || m == 3.0) ? 52.0 : 26.0;
    ncbps = nbpscs * nsd;
    ndbps = std::floor(ncbps * 0.5);
    nss = 1.0;
    return 0.5;
}

double ehtSIGNumAllocationSubfields(double bandwidth, double& n2, double& numBlocks)
{
    const double b = std::trunc(bandwidth);
    if (b == 20.0 || b == 40.0) {
        n2 = 0.0;
        numBlocks = 1.0;
        return 1.0;
    }
    if (b == 80.0) {
        n2 = 0.0;
        numBlocks = 1.0;
        return 2.0;
    }
    numBlocks = 2.0;
    n2 = b == 160.0 ? 2.0 : 6.0;
    return 2.0;
}

double ehtSIGNumAllocationSubfields(double bandwidth, double& n2)
{
    double blocks;
    return ehtSIGNumAllocationSubfields(bandwidth, n2, blocks);
}

double ehtSIGCommonFieldInfo(double bandwidth, double compressionMode, double ndbps, bool isNDP,
                             double& numSamples, double& numSymbols, double& numContentChannels)
{
    numContentChannels = std::trunc(bandwidth) == 20.0 ? 1.0 : 2.0;
    if (compressionMode == 1.0) numContentChannels = 1.0;
    double n1 = 0.0, n2 = 0.0;
    if (compressionMode == 0.0) n1 = ehtSIGNumAllocationSubfields(bandwidth, n2);
    double bits;
    if (std::trunc(compressionMode) != 0.0) {
        bits = isNDP ? 26.0 : 20.0;
    } else {
        bits = 27.0 + 9.0 * n1 + 9.0 * n2 + (n2 != 0.0 ? 10.0 : 0.0);
    }
    const double symbols = std::ceil(bits / ndbps);
    numSamples = symbols * (bandwidth / 20.0) * 80.0;
    numSymbols = numSamples / (bandwidth * 4.0);
    return bits;
}

double ehtSIGBitsPerContentChannel(double numContentChannels, const double* usersPerChannel,
                                   double commonFieldBits, double ndbps, double jointCoding, double* bits,
                                   double* paddingBits)
{
    const double s = jointCoding == 0.0 ? 0.0 : 1.0;
    const int k = static_cast<int>(std::trunc(numContentChannels));
    double largest = 0.0;
    bool first = true;
    for (int c = 0; c < k; ++c) {
        const double u = usersPerChannel[c];
        const double e = u - s;
        const double pairs = std::floor(e / 2.0);
        const double odd = e - 2.0 * std::floor(e / 2.0);
        const double blocks = pairs + s + odd;
        bits[c] = 10.0 * blocks + 22.0 * u + commonFieldBits;
        const double symbols = std::ceil(bits[c] / ndbps);
        paddingBits[c] = symbols * ndbps - bits[c];
        // First maximum, NaN entries skipped unless all are NaN.
        if (first || (std::isnan(largest) && !std::isnan(symbols)) || symbols > largest) largest = symbols;
        first = false;
    }
    return largest;
}

namespace {

void appendRange(std::vector<double>& list, double start, double end)
{
    if (std::isnan(start) || std::isnan(end)) {
        list.push_back(std::nan(""));
        return;
    }
    for (double v = start; v <= end; v += 1.0) list.push_back(v);
}

// How many entries appendRange would add.
double rangeLength(double start, double end)
{
    if (std::isnan(start) || std::isnan(end)) return 1.0;
    double n = 0.0;
    for (double v = start; v <= end; v += 1.0) n += 1.0;
    return n;
}

void storeList(cell_wrap_7& cell, const std::vector<double>& values)
{
    cell.f1.set_size(1, static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) cell.f1[static_cast<int>(i)] = values[i];
}

void appendCell(std::vector<double>& list, const coder::array<cell_wrap_7, 2>& cells, int entry)
{
    if (entry < 0 || entry >= cells.numel()) return;
    const coder::array<double, 2>& r = cells[entry].f1;
    list.insert(list.end(), r.begin(), r.end());
}

// The NaN-skipping maximum of the symbol counts so far.
void keepLargest(double& largest, double v)
{
    if (!std::isnan(v) && (std::isnan(largest) || v > largest)) largest = v;
}


// What the coding information is computed from, whichever side asks.
struct SIGInputs {
    double bandwidth;
    double mcs;
    double mode;
    bool isNDP;
    const coder::array<double, 2>* users;        // U: user fields per subfield
    const coder::array<cell_wrap_7, 2>* lists;   // user numbers per subfield
    bool sameContent;
    const coder::array<double, 2>* subfields;
    int numSubblocks;
};

// `userLists`, when given, gets the user numbers of every subblock and content
// channel; without it only their counts are computed.
void codingInfo(const SIGInputs& in, EhtSigCodingInfo& info, coder::array<cell_wrap_7, 2>* userLists,
                std::vector<std::vector<double>>& channelLists)
{
    const double bandwidth = in.bandwidth;
    const double m = in.mode;
    const bool isNDP = in.isNDP;
    double nbpscs, ncbps, nsd, ndbps, nss;
    const double rate = ehtSIGRateTable(in.mcs, nbpscs, ncbps, nsd, ndbps, nss);
    double samples, symbols, k;
    const double commonBits = ehtSIGCommonFieldInfo(bandwidth, m, ndbps, isNDP, samples, symbols, k);
    const coder::array<double, 2>& u = *in.users;
    const coder::array<cell_wrap_7, 2>& lists = *in.lists;
    const bool sameContent = in.sameContent;
    const int numSubblocks = in.numSubblocks;
    // One content channel at 20 MHz or with compression, two otherwise.
    constexpr int kMaxChannels = 2;
    const int numChannels = static_cast<int>(k);

    info.CodeRate = rate;
    info.BitsPerSubcarrier = nbpscs;
    info.CodedBitsPerSymbol = ncbps;
    info.NumDataSubcarriers = nsd;
    info.DataBitsPerSymbol = ndbps;
    info.NumSpatialStreams = nss;
    info.DCM = in.mcs == 15.0;
    info.EHTSIGMCS = in.mcs;
    info.CompressionMode = m;
    info.IsNDP = isNDP;
    info.NumContentChannels = k;
    info.NumCommonFieldBits = commonBits;
    info.NumSubblocks = numSubblocks;
    info.OwnSubblockAllocation = !sameContent;
    info.AllocationSubfields = *in.subfields;

    double largest = std::nan("");
    if (isNDP) {
        const double sym = std::ceil(commonBits / ndbps);
        info.NumBitsPerContentChannel.set_size(1, 1);
        info.NumBitsPerContentChannel[0] = commonBits;
        info.NumPaddingBitsPerContentChannel.set_size(1, 1);
        info.NumPaddingBitsPerContentChannel[0] = sym * ndbps - commonBits;
        info.NumUsersPerContentChannel.set_size(1, 1);
        info.NumUsersPerContentChannel[0] = 0.0;
        if (userLists != nullptr) {
            userLists->set_size(1, 1);
            storeList((*userLists)[0], {0.0});
        }
        info.AllocationSubfields.set_size(1, 1);
        info.AllocationSubfields[0] = std::nan("");
        keepLargest(largest, sym);
    } else {
        const int s = std::max(numSubblocks, 0);
        info.NumBitsPerContentChannel.set_size(s, numChannels);
        info.NumPaddingBitsPerContentChannel.set_size(s, numChannels);
        info.NumUsersPerContentChannel.set_size(s, numChannels);
        if (userLists != nullptr) userLists->set_size(s, numChannels);
        double users[kMaxChannels], bits[kMaxChannels], pads[kMaxChannels];
        // The lists are only grown, so that their room is kept between calls.
        if (userLists != nullptr && channelLists.size() < static_cast<std::size_t>(numChannels)) {
            channelLists.resize(static_cast<std::size_t>(numChannels));
        }
        for (int i = 0; i < s; ++i) {
            for (auto& l : channelLists) l.clear();
            std::fill(users, users + numChannels, 0.0);
            if (m != 0.0) {
                // Non-OFDMA: the users split over the content channels,
                // content channel 1 taking the larger half.
                const double total = u.numel() > 0 ? u[0] : 0.0;
                const int numCounts = numChannels != 1 ? 2 : u.numel();
                double start = 1.0;
                for (int e = 0; e < numCounts; ++e) {
                    const double count = numChannels == 1 ? u[e]
                                         : e == 0         ? std::ceil(total / 2.0)
                                                          : total - std::ceil(total / 2.0);
                    const double end = start + count - 1.0;
                    const int channel = e % 2;
                    if (channel < numChannels) {
                        if (userLists != nullptr) {
                            appendRange(channelLists[channel], start, end);
                        } else {
                            users[channel] += rangeLength(start, end);
                        }
                    }
                    start += count;
                }
                if (userLists != nullptr) {
                    for (int c = 0; c < numChannels; ++c) users[c] = static_cast<double>(channelLists[c].size());
                }
            } else if (numChannels > 1) {
                const int perSubblock = std::min(4, u.numel());
                const int first = sameContent ? 0 : i * perSubblock;
                const int count = sameContent ? u.numel() : perSubblock;
                for (int j = 0; j < count && first + j < u.numel(); ++j) users[j % 2] += u[first + j];
                if (userLists != nullptr && sameContent) {
                    for (int j = 0; j < lists.numel(); ++j) appendCell(channelLists[j % 2], lists, j);
                } else if (userLists != nullptr) {
                    const int pairs = bandwidth == 40.0 ? numChannels - 1 : numChannels;
                    for (int j = 0; j < pairs; ++j) {
                        appendCell(channelLists[0], lists, i * perSubblock + 2 * j);
                        appendCell(channelLists[1], lists, i * perSubblock + 2 * j + 1);
                    }
                }
            } else {
                users[0] = u.numel() > 0 ? u[0] : 0.0;
                if (userLists != nullptr) appendCell(channelLists[0], lists, 0);
            }
            keepLargest(largest, ehtSIGBitsPerContentChannel(k, users, commonBits, ndbps, m, bits, pads));
            for (int c = 0; c < numChannels; ++c) {
                info.NumUsersPerContentChannel[i + s * c] = users[c];
                info.NumBitsPerContentChannel[i + s * c] = bits[c];
                info.NumPaddingBitsPerContentChannel[i + s * c] = pads[c];
                if (userLists != nullptr) storeList((*userLists)[i + s * c], channelLists[c]);
            }
        }
    }
    info.NumEHTSIGSymbols = largest;
    info.NumTotalBits = largest * ndbps * k * numSubblocks;
}

}  // namespace

void ehtSIGCodingInfoLocal(const EHTMUConfig& cfg, EhtSigCodingInfo& info, coder::array<cell_wrap_7, 2>& userLists)
{
    EhtSigCodingWork work;
    ehtSIGCodingInfoLocal(cfg, info, userLists, work);
}

void ehtSIGCodingInfoLocal(const EHTMUConfig& cfg, EhtSigCodingInfo& info, coder::array<cell_wrap_7, 2>& userLists,
                           EhtSigCodingWork& work)
{
    const double m = cfg.compressionMode();
    SIGInputs in;
    in.bandwidth = cbwStr2Num(cfg.ChannelBandwidth);
    in.mcs = cfg.EHTSIGMCS;
    in.mode = m;
    in.isNDP = m == 1.0 && cfg.User.numel() == 1 && cfg.User[0].APEPLength == 0.0;
    in.users = &cfg.AllocationInfo.NumUsersPerSubchannel;
    in.lists = &cfg.AllocationInfo.UserNumbersPerSubchannel;
    in.sameContent = cfg.AllocationInfo.CommonSubblockAllocation;
    in.subfields = &cfg.AllocationInfo.AllocationSubfields;
    in.numSubblocks = m == 0.0 ? static_cast<int>(std::ceil(cfg.AllocationIndex.size(1) / 4.0)) : 1;
    codingInfo(in, info, &userLists, work.channelLists);
}

namespace {

// `indices` stands for the configuration's allocation index matrix.
void receiverPass(ZuvevuriruZedudored* engine, const wlanEHTRecoveryConfig& cfg,
                  const coder::array<double, 2>& indices, EhtSigCodingInfo& info,
                  coder::array<cell_wrap_7, 2>* userLists, EhtSigCodingWork& work)
{
    const double m = cfg.CompressionMode;
    SIGInputs in;
    // OFDMA: the allocation as the engine holds it (codingInfo reads no other).
    EhtAllocationSummary& whole = ehtAllocationMemo(engine).wholeBand;
    coder::array<double, 2> noSubfields;
    bool same = false;
    if (m == 0.0) {
        const EhtAllocationSummary& allocation = ehtAllocationForSubblocks(engine, indices, same);
        in.users = &allocation.NumUsersPerSubchannel;
        in.lists = &allocation.UserNumbersPerSubchannel;
        in.subfields = &allocation.AllocationSubfields;
    } else {
        b_ehtAllocationInfo(engine, cfg.ChannelBandwidth, cfg.NumNonOFDMAUsers, cfg.PuncturedChannelInfo,
                            cfg.get_EHTDUPMode() == 1.0, whole);
        noSubfields.set_size(1, 0);
        in.users = &whole.NumUsersPerSubchannel;
        in.lists = &whole.UserNumbersPerSubchannel;
        in.subfields = &noSubfields;
    }
    in.bandwidth = cbwStr2Num(cfg.ChannelBandwidth);
    in.mcs = cfg.EHTSIGMCS;
    in.mode = m;
    in.isNDP = cfg.get_PPDUType() == wlan::type::EHTPPDUType::NDP;
    in.sameContent = same;
    in.numSubblocks = m == 0.0 ? static_cast<int>(std::ceil(indices.size(1) / 4.0)) : 1;
    codingInfo(in, info, userLists, work.channelLists);
    bool small = true;
    for (double v : indices) small = small && v <= 55.0;
    info.OwnSubblockAllocation = m == 0.0 &&
                                 (config::equals(cfg.ChannelBandwidth, "CBW160") ||
                                  config::equals(cfg.ChannelBandwidth, "CBW320")) &&
                                 small && info.NumEHTSIGSymbols > cfg.NumEHTSIGSymbols;
}

// Returns whether the information was recomputed with every subblock's
// allocation reduced to its own four subchannels (written to `reduced`), the
// others read as 242-tone RUs without users.
bool receiverInfo(ZuvevuriruZedudored* engine, const wlanEHTRecoveryConfig& cfg, EhtSigCodingInfo& info,
                  coder::array<cell_wrap_7, 2>* userLists, EhtSigCodingWork& work)
{
    coder::array<double, 2>& reduced = work.reduced;
    receiverPass(engine, cfg, cfg.AllocationIndex, info, userLists, work);
    if (!info.OwnSubblockAllocation) return false;
    const int rows = cfg.AllocationIndex.size(0);
    const int cols = cfg.AllocationIndex.size(1);
    reduced.set_size(rows, cols);
    for (int i = 0; i < reduced.numel(); ++i) reduced[i] = 28.0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 4 * r; c < 4 * r + 4 && c < cols; ++c) reduced[r + rows * c] = cfg.AllocationIndex[r + rows * c];
    }
    receiverPass(engine, cfg, reduced, info, userLists, work);
    info.OwnSubblockAllocation = true;
    return true;
}

}  // namespace

void ehtSIGCodingInfo(ZuvevuriruZedudored* engine, wlanEHTRecoveryConfig& cfg, EhtSigCodingInfo& info,
                      coder::array<cell_wrap_7, 2>& userLists, EhtSigCodingWork& work)
{
    if (receiverInfo(engine, cfg, info, &userLists, work)) cfg.AllocationIndex = work.reduced;
}

void ehtSIGCodingInfo(ZuvevuriruZedudored* engine, const wlanEHTRecoveryConfig& cfg, EhtSigCodingInfo& info,
                      EhtSigCodingWork& work)
{
    receiverInfo(engine, cfg, info, nullptr, work);
}

void ehtSIGCodingInfo(ZuvevuriruZedudored* engine, wlanEHTRecoveryConfig& cfg, EhtSigCodingInfo& info,
                      coder::array<cell_wrap_7, 2>& userLists)
{
    EhtSigCodingWork work;
    ehtSIGCodingInfo(engine, cfg, info, userLists, work);
}

void ehtSIGCodingInfo(ZuvevuriruZedudored* engine, const wlanEHTRecoveryConfig& cfg, EhtSigCodingInfo& info)
{
    EhtSigCodingWork work;
    ehtSIGCodingInfo(engine, cfg, info, work);
}

void ehtSIGCodingInfoLocal(const c_wlanEHTMUConfig* cfg, EhtSigCodingInfo& info, coder::array<cell_wrap_7, 2>& userLists)
{
    ehtSIGCodingInfoLocal(*cfg, info, userLists);
}

void ehtSIGCodingInfoLocal(const d_wlanEHTMUConfig* cfg, EhtSigCodingInfo& info, coder::array<cell_wrap_7, 2>& userLists)
{
    ehtSIGCodingInfoLocal(*cfg, info, userLists);
}

}  // namespace ZD::wlan::internal
