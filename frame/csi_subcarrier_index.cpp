#include "frame/csi_subcarrier_index.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace {

using Tones = std::vector<int16_t>;

void appendRange(Tones& out, int from, int to, int step = 1)
{
    for (int k = from; k <= to; k += step) out.push_back(static_cast<int16_t>(k));
}

// Every tone whose magnitude lies from `innermost` to `edge`, ascending.
Tones symmetricBand(int edge, int innermost)
{
    Tones out;
    appendRange(out, -edge, -innermost);
    appendRange(out, innermost, edge);
    return out;
}

Tones mirrored(std::initializer_list<int> positive)
{
    Tones out;
    for (int k : positive) out.push_back(static_cast<int16_t>(-k));
    for (int k : positive) out.push_back(static_cast<int16_t>(k));
    std::sort(out.begin(), out.end());
    return out;
}

// Two copies of an 80 MHz plan, shifted to the lower and the upper half of 160 MHz.
Tones shiftedHalves(const Tones& base, int shift)
{
    Tones out;
    for (int16_t k : base) out.push_back(static_cast<int16_t>(k - shift));
    for (int16_t k : base) out.push_back(static_cast<int16_t>(k + shift));
    return out;
}

}  // namespace

const CSISubcarrierIndex::ToneSet& CSISubcarrierIndex::selectToneSet(PacketFormatEnum format, ChannelBandwidthEnum cbw,
                                                                     AccessorKind kind)
{
    struct Sets {
        ToneSet nonHT20, htvht20, htvht40, vht80, vht160, he20, he40, he80, he160;
    };
    static const Sets sets = [] {
        const auto make = [](Tones indices, const Tones& pilotNumbers) {
            ToneSet set;
            set.indices = std::move(indices);
            for (std::size_t p = 0; p < set.indices.size(); ++p) {
                const int16_t k = set.indices[p];
                if (std::binary_search(pilotNumbers.begin(), pilotNumbers.end(), k))
                    set.pilotIndices.push_back(static_cast<int16_t>(p));
                else
                    set.dataIndices.push_back(k);
            }
            return set;
        };
        const Tones vht80Pilots = mirrored({11, 39, 75, 103});
        const Tones he80Pilots = mirrored({24, 92, 158, 226, 266, 334, 400, 468});
        const Tones vht80 = symmetricBand(122, 2);
        const Tones he80 = symmetricBand(500, 3);
        Tones vht160Pilots = shiftedHalves(vht80Pilots, 128);
        Tones he160Pilots = shiftedHalves(he80Pilots, 512);
        std::sort(vht160Pilots.begin(), vht160Pilots.end());
        std::sort(he160Pilots.begin(), he160Pilots.end());
        return Sets{
            make(symmetricBand(26, 1), mirrored({7, 21})),
            make(symmetricBand(28, 1), mirrored({7, 21})),
            make(symmetricBand(58, 2), mirrored({11, 25, 53})),
            make(vht80, vht80Pilots),
            make(shiftedHalves(vht80, 128), vht160Pilots),
            make(symmetricBand(122, 2), mirrored({22, 48, 90, 116})),
            make(symmetricBand(244, 3), mirrored({10, 36, 78, 104, 144, 170, 212, 238})),
            make(he80, he80Pilots),
            make(shiftedHalves(he80, 512), he160Pilots),
        };
    }();

    const auto unsupportedBandwidth = [] {
        return std::runtime_error("Unsupported CBW for pilot index computation.");
    };
    switch (format) {
    case PacketFormatEnum::PacketFormat_NonHT:
        return sets.nonHT20;
    case PacketFormatEnum::PacketFormat_HT:
        if (cbw == ChannelBandwidthEnum::CBW_20) return sets.htvht20;
        if (cbw == ChannelBandwidthEnum::CBW_40) return sets.htvht40;
        throw unsupportedBandwidth();
    case PacketFormatEnum::PacketFormat_VHT:
        switch (cbw) {
        case ChannelBandwidthEnum::CBW_20: return sets.htvht20;
        case ChannelBandwidthEnum::CBW_40: return sets.htvht40;
        case ChannelBandwidthEnum::CBW_80: return sets.vht80;
        case ChannelBandwidthEnum::CBW_160: return sets.vht160;
        default: throw unsupportedBandwidth();
        }
    case PacketFormatEnum::PacketFormat_HESU:
        switch (cbw) {
        case ChannelBandwidthEnum::CBW_20: return sets.he20;
        case ChannelBandwidthEnum::CBW_40: return sets.he40;
        case ChannelBandwidthEnum::CBW_80: return sets.he80;
        case ChannelBandwidthEnum::CBW_160: return sets.he160;
        default: throw unsupportedBandwidth();
        }
    default:
        if (kind == AccessorKind::All) throw std::runtime_error("Unsupported CBW for index computation.");
        throw unsupportedBandwidth();
    }
}

const std::vector<int16_t>& CSISubcarrierIndex::getAllSubcarrierIndices(PacketFormatEnum format, ChannelBandwidthEnum cbw)
{
    return selectToneSet(format, cbw, AccessorKind::All).indices;
}

const std::vector<int16_t>& CSISubcarrierIndex::getDataSubcarrierIndices(PacketFormatEnum format, ChannelBandwidthEnum cbw)
{
    return selectToneSet(format, cbw, AccessorKind::Data).dataIndices;
}

const std::vector<int16_t>& CSISubcarrierIndex::getPilotSubcarrierIndices(PacketFormatEnum format, ChannelBandwidthEnum cbw)
{
    return selectToneSet(format, cbw, AccessorKind::Pilot).pilotIndices;
}

const std::vector<int16_t>& CSISubcarrierIndex::getIWL5300Subcarriers(ChannelBandwidthEnum cbw)
{
    static const Tones cbw20 = [] {
        Tones out;
        appendRange(out, -28, -2, 2);
        out.push_back(-1);
        appendRange(out, 1, 27, 2);
        out.push_back(28);
        return out;
    }();
    static const Tones cbw40 = [] {
        Tones out;
        appendRange(out, -58, -2, 4);
        appendRange(out, 2, 58, 4);
        return out;
    }();
    if (cbw == ChannelBandwidthEnum::CBW_20) return cbw20;
    if (cbw == ChannelBandwidthEnum::CBW_40) return cbw40;
    throw std::runtime_error("Unsupported CBW for IWL5300 subcarrier index query.");
}
