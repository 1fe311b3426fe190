#include "server/command_options.h"

#include <boost/algorithm/string/trim.hpp>
#include <boost/program_options/parsers.hpp>
#include <boost/program_options/value_semantic.hpp>
#include <limits>

#include "nic/checked_option_value.h"
#include "server/command_execution_service.h"

namespace po = boost::program_options;

namespace {

constexpr unsigned kLineLength = 120;
constexpr unsigned kMinDescriptionLength = 80 / 2;
// Long and short options with adjacent or separate values, grouped short switches; no
// abbreviations, case-sensitive, no slash options.
constexpr int kParserStyle = 503;

CommandOptions::Group makeGroup(const char* caption) {
    return std::make_shared<po::options_description>(caption, kLineLength, kMinDescriptionLength);
}

const char* const kInterfaceHelp =
    "Specify the target device/interface (REQUIRED). Supported formats:\n\n"
    "1. COTS Wi-Fi NICs (AX211/210/200, QCA9300, IWL5300):\n"
    "   - phyId, devId, monId or PhyPath (Use `array_status` script to view available IDs)\n\n"
    "2. USRP Devices:\n"
    "   - Single device: `usrp<identifier>` where identifier can be:\n"
    "     * IP address: usrp192.168.10.2\n"
    "     * Resource ID: usrpRIO\n"
    "     * Serial number: usrpS1234\n"
    "   - Multiple devices: `usrp<ip1,ip2,...>` for network/MIMO connected devices\n"
    "     Example: usrp192.168.40.2,192.168.41.2\n"
    "   - Dual-10GbE connection (X3x0/N3x0 only): `usrp<ip1_ip2>` where ip1,ip2 are the two interfaces\n"
    "     Example: usrp192.168.30.2_192.168.31.2\n"
    "   - Hybrid connection: Combine Dual-10GbE and multiple devices using comma separator\n"
    "     Example: usrp192.168.30.2_192.168.31.2,192.168.40.2\n\n"
    "3. HackRF One:\n"
    "   - Format: `hackrf<N>` where N is sequence ID (e.g., hackrf0, hackrf1)\n\n"
    "4. Virtual SDR:\n"
    "   - Format: `virtualsdr<N>` where N is sequence ID (e.g., virtualsdr0)\n\n"
    "Important Notes:\n"
    "* For USRP devices: Use `uhd_find_devices` to list available devices\n"
    "* For network USRP: Ensure your NIC's IP address matches USRP's subnet\n"
    "* For HackRF: Use `SoapySDRUtil --find` to list available devices";

const char* const kCodingHelp =
    "Forward Error Correction scheme:\n"
    "  - BCC: Binary Convolutional Coding (default where the format allows it)\n"
    "  - LDPC: Low-Density Parity-Check\n"
    "Notes:\n"
    "  - nonHT supports BCC only\n"
    "  - HESU/EHTSU require LDPC when CBW ≥ 40MHz or MCS > 9 (LDPC is then the default)";

bool needsQuoting(const std::string& word) {
    return word.empty() || word.find_first_of(" \t'\"\\") != std::string::npos;
}

}  // namespace

namespace CommandOptions {

Group makeStartupOptions() {
    auto group = makeGroup("Platform Startup Options");
    group->add_options()
        ("plugin-dir", po::value<std::string>(),
         "Specify a custom plugins directory (e.g., `--plugin-dir /home/YOUR_NAME/Zuvevuriru-QVX`). If not "
         "specified, the default path /usr/local/Zuvevuriru/plugins will be used.")
        ("display-level,d", po::value<std::string>(),
         "Set console output verbosity level. Available levels (from most to least verbose):\n"
         "  - veryverbose (or 'vv')\n  - verbose (or 'v')\n  - debug\n  - detail\n  - info\n  - warning\n"
         "  - error")
        ("log-level", po::value<std::vector<std::string>>()->multitoken(),
         "Set per-aspect log levels for console output. Format: <aspect>=<level> [<aspect>=<level> ...]")
        ("file-log-level", po::value<std::vector<std::string>>()->multitoken(),
         "Set per-aspect log levels for file output. Format: <aspect>=<level> [<aspect>=<level> ...]")
        ("skip-nic", "Skip detection and initialization of Wi-Fi COTS NICs");
    return group;
}

Group makePlatformOptions() {
    auto group = makeGroup("Platform Options");
    group->add_options()
        ("interface,i", po::value<std::string>(), kInterfaceHelp)
        ("list-presets",
         "Display all supported presets for Tx/Rx parameters (CBW, sampling rate, resample ratio, format, coding)")
        ("list-resampling-presets", "Display all supported presets for Tx/Rx CBW, sampling rate, and resample ratio")
        ("help,h", "Display this help information")
        ("quit,q", CheckedOption::unsignedIn(0, std::numeric_limits<unsigned>::max())->implicit_value(0),
         "Exit Zuvevuriru after specified time (in seconds). If no time specified, exit immediately");
    return group;
}

Group makeTxOptions() {
    auto group = makeGroup("Packet Injection (Tx) Options for All Type of Frontends (COTS Wi-Fi NIC/SDR)");
    group->add_options()
        ("format", po::value<std::string>()->default_value("HT"),
         "802.11 packet format (case-insensitive):\n  - nonHT: Legacy format\n  - HT: High Throughput (default)\n"
         "  - VHT: Very High Throughput\n  - HESU: High Efficiency Single User\n"
         "  - HEMU: High Efficiency Multi User (a NIC refuses it: no RU allocation)\n"
         "  - EHTSU: Extremely High Throughput Single User")
        ("cbw", CheckedOption::unsignedOf({20, 40, 80, 160, 320})->default_value(20),
         "Channel Bandwidth in MHz. Supported values per format:\n  - nonHT: 20 only\n  - HT: 20, 40\n"
         "  - VHT/HESU/EHTSU: 20, 40, 80, 160\nDefault: 20 MHz")
        ("mcs", CheckedOption::unsignedIn(0, 15)->default_value(0),
         "Modulation and Coding Scheme index [0-15]\nNote: For HT format, use HT_MCS_value mod 8")
        ("sts", CheckedOption::unsignedIn(1, 4)->default_value(1),
         "Number of Space-Time Streams [1-4]\nNote: For HT format, use floor(HT_MCS_value / 8) + 1")
        ("ess", CheckedOption::unsignedIn(0, 7)->default_value(0),
         "Number of Extension Spatial Streams [0-7]\nNote: Only applicable for HT and EHTSU format")
        ("gi", CheckedOption::unsignedOf({400, 800, 3200}),
         "Guard Interval in nanoseconds. Supported values per format:\n  - nonHT: 800 only\n  - HT/VHT: 400, 800\n"
         "  - HESU/EHTSU: 800, 3200\nDefault: 800 ns for nonHT/HT/VHT, 3200 ns for HESU/EHTSU")
        ("coding", CheckedOption::wordOf({"BCC", "LDPC"})->default_value("BCC"), kCodingHelp)
        ("extended-range", "Enable HE Extended Range SU (HE-ER-SU) mode\nNote: Only applicable for HESU format")
        ("high-doppler", CheckedOption::unsignedOf({10, 20})->implicit_value(10),
         "Enable High Doppler mode for HE packets\nMidamble Periodicity: 10 (default) or 20\n"
         "Note: Only for HESU format with SDR frontend")
        ("prefer-ampdu", "Use A-MPDU format for long frame segmentation when possible");
    return group;
}

Group makePrecodingOptions() {
    auto group = makeGroup("Signal Precoding Options for SDR Frontends");
    group->add_options()
        ("precoding-distance", CheckedOption::finiteNumber(), "Simulate transmission distance by precoding HT/VHT/HE portion")
        ("precoding-for-prehe", CheckedOption::boolean(), "Apply spatial mapping to pre-HE portion of 802.11ax PPDUs");
    return group;
}

std::vector<std::string> splitWords(const std::string& text) { return po::split_unix(text, " \t", "'\"", "\\"); }

po::parsed_options parseAllowingUnregistered(const std::vector<std::string>& words,
                                             const po::options_description& description,
                                             std::vector<std::string>& unrecognised) {
    auto parsed = po::command_line_parser(words).options(description).style(kParserStyle).allow_unregistered().run();
    unrecognised = po::collect_unrecognized(parsed.options, po::include_positional);
    return parsed;
}

void storeAllowingUnregistered(const std::vector<std::string>& words, const po::options_description& description,
                               po::variables_map& values, std::vector<std::string>& unrecognised) {
    try {
        po::store(parseAllowingUnregistered(words, description, unrecognised), values);
        po::notify(values);
    } catch (const po::error& error) {
        throw OperatorInputError(std::string(error.what()) + " (see --help)");
    }
}

std::string joinWords(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) {
        if (!text.empty()) text += ' ';
        if (!needsQuoting(word)) {
            text += word;
            continue;
        }
        text += '"';
        for (const char c : word) {
            if (c == '"' || c == '\'' || c == '\\') text += '\\';
            text += c;
        }
        text += '"';
    }
    return text;
}

std::string joinProgramArguments(const std::vector<std::string>& arguments) {
    std::string text;
    for (const auto& argument : arguments) {
        if (!text.empty()) text += ' ';
        const auto first = argument.find_first_not_of(" \t");
        const bool isSentencePiece =
            (first != std::string::npos && argument[first] == '-') || argument.find(';') != std::string::npos;
        text += isSentencePiece ? argument : joinWords({argument});
    }
    boost::algorithm::trim(text);
    return text;
}

}  // namespace CommandOptions
