/*
 * Renders the transmit parameters as one line of text and overlays them with a front-end preset.
 * Applying by name looks the preset up and passes it to the pointer overload, which records it and
 * then copies its Tx side if that is complete. The text names the recorded preset even when
 * nothing else was taken from it.
 */
#include "frame/tx_parameters.h"

#include <sstream>
#include <stdexcept>

std::string ZuvevuriruFrameTxParameters::toString() const {
    std::ostringstream os;
    // The lists are per user, but only the first entry is shown: an mcs of {7, 9} prints as 7.
    auto firstOf = [](const auto& list) -> std::string {
        return list.empty() ? std::string("N/A") : std::to_string(static_cast<unsigned>(list.front()));
    };
    os << "tx_param[preset=" << (preset ? preset->presetName : "NULL");
    os << ", type=" << PacketFormat2String(frameFormat);
    os << ", CBW=" << cbw;
    os << ", MCS=" << firstOf(mcs) << ", numSTS=" << firstOf(numSTS);
    os << ", Coding=" << (coding.empty() ? std::string("N/A") : ChannelCoding2String(coding.front()));
    os << ", GI=" << GuardInterval2String(guardInterval);
    switch (frameFormat) {
        case PacketFormatEnum::PacketFormat_HT:
            // unsigned{} makes the stream print a number; a uint8_t would come out as a character.
            os << ", numESS=" << unsigned{numExtraSounding} << ", sounding(11n)=" << (forceSounding ? 1 : 0);
            break;
        case PacketFormatEnum::PacketFormat_HESU:
            // Shows the midamble periodicity while high Doppler is on, and 0 while it is off.
            os << ", HiDoppler=" << (heHighDoppler ? unsigned{heMidamblePeriodicity} : 0u)
               << ", ER=" << (txHEExtendedRange ? 1 : 0);
            break;
        case PacketFormatEnum::PacketFormat_EHTSU:
            os << ", numESS=" << unsigned{numExtraSounding};
            break;
        default:
            break;
    }
    os << ", prefix=" << prefixPaddingTime * 1000000 << "us, postfix=" << postfixPaddingTime * 1000000 << "us]";
    return os.str();
}

void ZuvevuriruFrameTxParameters::applyPreset(const std::string& presetName) {
    const auto& presets = FrontEndModePreset::getPresetMap();
    const auto it = presets.find(presetName);
    if (it == presets.end())
        throw std::invalid_argument(FrontEndModePreset::unknownPresetRefusal(presetName));
    applyPreset(it->second);
}

void ZuvevuriruFrameTxParameters::applyPreset(const std::shared_ptr<FrontEndModePreset>& newPreset) {
    preset = newPreset;
    // All three values are checked before the first of them is copied, so a partial preset never
    // leaves a mix of old and new Tx settings.
    if (!newPreset || !newPreset->txSamplingRate || !newPreset->txResampleRatio || !newPreset->txCBW)
        return;
    samplingRate = *newPreset->txSamplingRate;  // MHz, as the preset holds it
    cbw = static_cast<ChannelBandwidthEnum>(static_cast<uint16_t>(*newPreset->txCBW));
    frameFormat = newPreset->format;
    // Replaces the whole per-user list with one entry; mcs and numSTS stay as they were.
    coding = {newPreset->coding};
    resampleRatio = *newPreset->txResampleRatio;
    switch (frameFormat) {
        case PacketFormatEnum::PacketFormat_HESU:
        case PacketFormatEnum::PacketFormat_HEMU:
        case PacketFormatEnum::PacketFormat_EHTSU:
        case PacketFormatEnum::PacketFormat_EHTMU:
            guardInterval = GuardIntervalEnum::GI_3200;
            break;
        default:
            break;
    }
}
