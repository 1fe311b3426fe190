#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "nic/checked_option_value.h"
#include "nic/sdr_hal_configuration.h"

namespace po = boost::program_options;

namespace {

#define ZUV_NO_EFFECT_ON_VIRTUAL_RADIO "\nNote: No effect on the virtual radio (virtualsdr<N>)"

const char* const kTxResampleHelp =
    "Configure software-based Tx resampling ratio for transmit (Tx) signals.\n"
    "Common Use Case:\n"
    "Some SDR hardware like the USRP X310 has hardware limitations due to its Integer-N synthesizer\n"
    "and fixed master clock (200 MHz). This means certain sampling rates cannot be generated directly.\n"
    "\n"
    "Example:\n"
    "To achieve 80 MHz Tx bandwidth on an X310:\n"
    "1. The closest achievable hardware sampling rate is 100 MHz (200 MHz/2)\n"
    "2. To work around the hardware limitation, user needs to use the following command to upsample the original "
    "80 MHz signal by 1.25x to 100 MHz to match the 100 MHz sample rate\n"
    "   --rate 100e6 --tx-resample-ratio 1.25\n"
    "\n"
    "Important Notes:\n"
    "- Software resampling is computationally expensive\n"
    "- Only use when hardware-based rate conversion is not possible\n"
    "- Higher resampling ratios require more CPU resources\n"
    "- Consider using preset configurations (--preset) for common scenarios";

const char* const kRxResampleHelp =
    "Configure software-based Rx resampling ratio for receive (Rx) signals.\n"
    "Common Use Case:\n"
    "Some SDR hardware like the USRP X310 has hardware limitations due to its Integer-N synthesizer\n"
    "and fixed master clock (200 MHz). This means certain sampling rates cannot be generated directly.\n"
    "\n"
    "Example:\n"
    "To achieve 80 MHz Rx bandwidth on an X310:\n"
    "1. The closest achievable hardware sampling rate is 100 MHz (200 MHz/2)\n"
    "2. To work around the hardware limitation, user needs to use the following command to downsample the 100 MHz "
    "hardware received signal by 0.8x to 80 MHz to match the desired rate\n"
    "   --rate 100e6 --rx-resample-ratio 0.8\n"
    "\n"
    "Important Notes:\n"
    "- Software resampling is computationally expensive\n"
    "- Only use when hardware-based rate conversion is not possible\n"
    "- Higher resampling ratios require more CPU resources\n"
    "- Consider using preset configurations (--preset) for common scenarios";

const char* const kTxChannelHelp =
    "Specify transmit (Tx) channel(s) to enable. Format: comma-separated list (e.g., 0,1,2)\n"
    "Examples:\n"
    "  Single USRP X310:\n"
    "    '0' = left board only\n"
    "    '1' = right board only\n"
    "    '0,1' = both boards\n"
    "\n"
    "  Dual USRP X310 setup:\n"
    "    '0,1,2,3' = all channels on both devices\n"
    "    '0,2' = left boards of both devices\n"
    "Notes:\n"
    "  - Channel order is not significant ('0,2' = '2,0')\n"
    "  - Channel numbering is sequential across devices:\n"
    "    For 'usrp192.168.40.2,192.168.41.2':\n"
    "    - Channels 0,1: First X310 (left/right boards)\n"
    "    - Channels 2,3: Second X310 (left/right boards)";

std::string iqMismatchHelp(const char* side, const char* stage) {
    return std::string("Add ") + side + " I/Q mismatch to " + side +
           " signal. Format: <amplitude_db>,<phase_degrees>\nExample: \"1.5,15\" = 1.5dB amplitude, 15° phase "
           "mismatch\nNote: Implemented in " + stage;
}

// "<amplitude_db>,<phase_degrees>": two finite numbers.
CheckedOption::Value<std::string>* iqMismatchValue() {
    return new CheckedOption::Value<std::string>(
        [](const std::string& text) -> std::optional<std::string> {
            std::vector<std::string> parts;
            boost::split(parts, text, boost::is_any_of(","), boost::token_compress_on);
            if (parts.size() != 2) return std::nullopt;
            for (const auto& part : parts)
                if (!CheckedOption::finiteNumberIn(part)) return std::nullopt;
            return text;
        },
        "two numbers <amplitude_db>,<phase_degrees> (e.g. 1.5,15)");
}

void addOptions(po::options_description& d) {
    const std::string gainFormats =
        " gain. Two formats accepted:\n  - [0.0-1.0]: Normalized gain (multiplied by max gain)\n  - >1.0: Absolute "
        "gain in dB" ZUV_NO_EFFECT_ON_VIRTUAL_RADIO;
    const std::string offsetNote = "\nExample: 1e3 = 1 kHz offset\nNote: Implemented in software, may affect performance";
    static const std::string txIQ =
        iqMismatchHelp("Tx", "Tx signal generation stage, recorded signals *contain* this processing.");
    static const std::string rxIQ = iqMismatchHelp("Rx", "Rx decoding stage, recorded signals *BYPASS* this processing.");
    static const std::string txPower = "Set Tx" + gainFormats;
    static const std::string rxGain = "Set Rx" + gainFormats;
    static const std::string txCfo = "Add carrier frequency offset to Tx signal (Hz)" + offsetNote;
    static const std::string txSfo = "Add sampling frequency offset to Tx signal (Hz)" + offsetNote;
    static const std::string rxCfo = "Simulate carrier frequency offset in Rx signal (Hz)" + offsetNote;
    static const std::string rxSfo = "Simulate sampling frequency offset in Rx signal (Hz)" + offsetNote;

    d.add_options()
        ("preset,p", po::value<std::string>()->default_value("Default"),
         "Select a predefined configuration preset for SDR Tx/Rx parameters.\n"
         "Use --list-presets to view all available presets.")
        ("resampling", po::value<std::vector<std::string>>()->multitoken(),
         "Select a predefined resampling configuration preset.\n"
         "Use --list-resampling-presets to view all available presets.\n"
         "Format: comma-separated list (e.g., 'preset1,preset2,preset3')")
        ("freq", po::value<std::string>()->default_value("2412"),
         "Set carrier frequency for all channels. Format: comma-separated list (e.g., '2412e6,5180')\n"
         "Input formats:\n"
         "  1. Direct Hz value (e.g., 2412e6 or 2.412e9)\n"
         "  2. MHz value: numbers < 10000 are treated as MHz (e.g., 2412 -> 2412 MHz)\n"
         "Notes:\n"
         "  - If single value: applies to both Tx and Rx\n"
         "  - If two values: first=Tx freq, second=Rx freq")
        ("tx-freq", po::value<std::string>(),
         "Set transmit (Tx) frequency for Tx channels. Format: comma-separated list (e.g., '2412e6,5180')\n"
         "Input formats: Direct Hz value (e.g., 2412e6) or MHz value < 10000 (e.g., 2412)\n"
         "Notes:\n"
         "  - If single value: applies to all Tx channels\n"
         "  - If multiple values: each value maps to a Tx channel in order")
        ("rx-freq", po::value<std::string>(),
         "Set receive (Rx) frequency for Rx channels. Format: comma-separated list (e.g., '2412e6,5180')\n"
         "Input formats: Direct Hz value (e.g., 2412e6) or MHz value < 10000 (e.g., 2412)\n"
         "Notes:\n"
         "  - If single value: applies to all Rx channels\n"
         "  - If multiple values: each value maps to a Rx channel in order")
        ("rate", po::value<std::string>(),
         "Set sampling rate for all channels. Format: comma-separated list (e.g., '25,40')\n"
         "Input formats:\n"
         "  1. Direct Hz value (e.g., 25e6 or 40e6)\n"
         "  2. MHz value: numbers < 10000 are treated as MHz (e.g., 25 -> 25 MHz)\n"
         "Notes:\n"
         "  - If single value: applies to both Tx/Rx\n"
         "  - If two values: first=Tx rate, second=Rx rate")
        ("tx-resample-ratio", po::value<std::string>(), kTxResampleHelp)
        ("rx-resample-ratio", po::value<std::string>(), kRxResampleHelp)
        ("tx-channel", po::value<std::string>(), kTxChannelHelp)
        ("rx-channel", po::value<std::string>(),
         "Specify receive (Rx) channel(s) to enable.\n"
         "Format and behavior identical to --tx-channel.\n"
         "See --tx-channel description for detailed examples and notes.")
        ("txcm", CheckedOption::unsignedIn(0, std::numeric_limits<uint32_t>::max())->default_value(1),
         "Set transmit chain mask using binary representation\n"
         "Examples:\n"
         "  1 (0b001) = enable chain 0 only\n"
         "  2 (0b010) = enable chain 1 only\n"
         "  3 (0b011) = enable chains 0 and 1\n"
         "Note: If --tx-channel is specified, it overrides this setting")
        ("rxcm", CheckedOption::unsignedIn(0, std::numeric_limits<uint32_t>::max())->default_value(1),
         "Set receive chain mask using binary representation\n"
         "Examples:\n"
         "  1 (0b001) = enable chain 0 only\n"
         "  2 (0b010) = enable chain 1 only\n"
         "  3 (0b011) = enable chains 0 and 1\n"
         "Note: If --rx-channel is specified, it takes precedence over this setting")
        ("tx-ant", po::value<std::string>()->default_value("TX/RX"),
         "Select Tx antenna port(s). Format: comma-separated list (e.g., 'TX/RX,CAL')\n"
         "If single value: Set same antenna for all Tx channels\n"
         "If multiple values: Set antenna for each Tx channel in order\n"
         "Note: If multiple antennas specified, count must match number of Tx channels\n"
         "Available options depend on frontend (daughterboard):\n"
         "Example:\n"
         "  - NI USRP UBX/CBX/SBX Daughterboard: TX/RX or CAL\n"
         "  - NI USRP LFTX/BASICTX Daughterboard: N/A\n"
         "  - HACKRF ONE: TX/RX" ZUV_NO_EFFECT_ON_VIRTUAL_RADIO)
        ("rx-ant", po::value<std::string>()->default_value("TX/RX"),
         "Select Rx antenna port(s). Format: comma-separated list (e.g., 'TX/RX,RX2')\n"
         "If single value: Set same antenna for all Rx channels\n"
         "If multiple values: Set antenna for each Rx channel in order\n"
         "Note: If multiple antennas specified, count must match number of Rx channels\n"
         "Available options depend on frontend (daughterboard):\n"
         "Example:\n"
         "  - NI USRP UBX/CBX/SBX Daughterboard: TX/RX, RX2 or CAL\n"
         "  - NI USRP TwinRx Daughterboard: RX1 or RX2\n"
         "  - NI USRP LFRX/BASICRX Daughterboard: N/A\n"
         "  - HACKRF ONE: TX/RX" ZUV_NO_EFFECT_ON_VIRTUAL_RADIO)
        ("txpower", po::value<std::string>()->default_value("0.75"), txPower.c_str())
        ("rx-gain", po::value<std::string>()->default_value("0.65"), rxGain.c_str())
        ("agc", CheckedOption::boolean()->default_value(false)->implicit_value(true),
         "Enable Automatic Gain Control (if supported by hardware)" ZUV_NO_EFFECT_ON_VIRTUAL_RADIO)
        ("clock-source", po::value<std::string>()->default_value("internal"),
         "Select clock/time source. Format: comma-separated list (e.g., 'internal,external')\n"
         "If single value: Set same source for all motherboards\n"
         "If multiple values: Set source for each motherboard in order\n"
         "Available options:\n"
         "  - internal: Internal USRP clock (default)\n"
         "  - external: External source (e.g., Octoclock)\n"
         "  - mimo: MIMO cable (for N210)" ZUV_NO_EFFECT_ON_VIRTUAL_RADIO)
        ("master-clock-rate", po::value<std::string>(), "Set USRP master clock rate (Hz)" ZUV_NO_EFFECT_ON_VIRTUAL_RADIO)
        ("filter-bw", po::value<std::string>(), "Set baseband filter bandwidth (Hz). Scientific notation supported" ZUV_NO_EFFECT_ON_VIRTUAL_RADIO)
        ("bypass-fir", "Disable FIR filtering during resampling")
        ("rx-cp-offset", po::value<std::string>(), "Set Cyclic Prefix detection position [0.0-1.0, default: 0.75]\n"
         "Note: No effect on any radio: the receiver does not use it")
        ("tx-cfo", po::value<std::string>(), txCfo.c_str())
        ("tx-sfo", po::value<std::string>(), txSfo.c_str())
        ("rx-cfo", po::value<std::string>(), rxCfo.c_str())
        ("rx-sfo", po::value<std::string>(), rxSfo.c_str())
        ("tx-iq-mismatch", iqMismatchValue(), txIQ.c_str())
        ("rx-iq-mismatch", iqMismatchValue(), rxIQ.c_str())
        ("tx-to-file", po::value<std::string>(), "Save Tx signals to file (extension .bbsignals added automatically)")
        ("tx-from-file", po::value<std::string>(), "Replay Tx signals from .bbsignals file")
        ("tx-from-file-delay", CheckedOption::finiteNumber(), "Add delay (ms) before starting Tx signal replay")
        ("tx-from-file-repeat", CheckedOption::unsignedIn(1, std::numeric_limits<unsigned>::max()), "Repeat the Tx signal replay multiple times.")
        ("rx-to-file", po::value<std::string>(),
         "Record Rx signals to .bbsignals file\nNote: Only recording, *BYPASS* Rx Decoding")
        ("rx-from-file", po::value<std::string>(),
         "Replay Rx signals from .bbsignals file\nNote: Replay maintains original timing")
        ("rx-to-file-delayed-start", po::value<std::string>(), "Set delayed start time for Rx signal recording")
        ("split", "Split wide bandwidth signals across multiple RF channels")
        ("merge", "Combine signals from multiple RF channels into one wider bandwidth")
        ("rx-cbw", CheckedOption::unsignedOf({20, 40, 80, 160, 320}),
         "Set Rx channel bandwidth (MHz). Valid values: 20, 40, 80, 160, and 320\n"
         "Must match incoming signal format (e.g., 40 for HT40)")
        ("rx-sensitivity", po::value<std::string>(),
         "Set packet detection threshold (dB above noise floor)\nDefault: 6 dB")
        ("enable-1ant-tx-4-extra-sounding", "Enable special HT-LTF demodulation for single-antenna transmitters\n"
         "Note: No effect on any radio: the receiver does not use it")
        ("source-address-filter", po::value<std::string>(),
         "Filter by source MAC address. Accepts multiple addresses in a comma-separated format.\n"
         "Format: XX:XX:XX:XX:XX:XX")
        ("destination-address-filter", po::value<std::string>(),
         "Filter by destination MAC address. Accepts multiple addresses in a comma-separated format.\n"
         "Format: XX:XX:XX:XX:XX:XX")
        ("no-iq", "Leave the baseband signal (I/Q samples) out of the received frames")
        ("plot", CheckedOption::wordOf({"absolute", "log"})->implicit_value("absolute"),
         "Enable live CSI plotting\nY-axis options: absolute, log")
        ("plot-engine", CheckedOption::wordOf({"x11", "qt", "wxt"})->implicit_value("qt"),
         "Select plotting engine:\n  - qt (default)\n  - x11\n  - wxt")
        ("mt", CheckedOption::unsignedIn(1, 255)->default_value(1), "N-thread multithread Rx decoding, default: 1.");
}

}  // namespace

std::shared_ptr<po::options_description> SDRHALConfiguration::HALOptionsDescription() {
    static const auto description = std::make_shared<po::options_description>(
        "Software-Defined Radio (SDR) Frontend Options", 120, po::options_description::m_default_line_length / 2);
    static std::once_flag filled;
    std::call_once(filled, [] { addOptions(*description); });
    return description;
}
