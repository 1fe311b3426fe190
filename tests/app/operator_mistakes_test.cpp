// The console program as a user runs it, with the example plugin: every mistake of a command line
// ends with its one-line message and status 1 (never a crash report), a run that could not do its
// work ends with status 2, and the wide-channel sentence of the README works for every format and
// bandwidth the transmitter builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_runner.h"

#ifdef ZUV_EXAMPLE_PLUGIN_DIR
namespace {

// One run of the program and what it must answer. Status 0 stands for a run that did its work, 1
// for a refused command line and 2 for work left undone; the test holds rows with status 1 to
// stricter rules about where the message stands.
struct Row {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::vector<std::string> arguments;  // after --plugin-dir <example plugins>
    int status;
    // A row with status 1 needs at least one text, and its first must be one that the output holds
    // once and in its last line; the texts after it may stand anywhere.
    std::vector<std::string> texts;  // each in the output
    // Entries such as ZUVEVURIRU_ISA=bogus, for this run alone; the default lets the other rows
    // leave it out.
    std::vector<std::string> environment = {};
};

std::ostream& operator<<(std::ostream& out, const Row& row) { return out << row.name; }

// A sentence for the transmitting radio with these options, sending one frame, then the quit.
std::vector<std::string> sending(std::vector<std::string> options) {
    // The leading ";" ends the sentence that withPluginDir opens. sending({"--mcs", "x"}) thus
    // gives ; -i virtualsdr0 --mcs x --send-frames 1 ; --quit 0, with the option under test in the
    // radio's own sentence.
    std::vector<std::string> words{";", "-i", "virtualsdr0"};
    words.insert(words.end(), options.begin(), options.end());
    words.insert(words.end(), {"--send-frames", "1", ";", "--quit", "0"});
    return words;
}

// Builds the message in full, so a change of its wording or of an accepted range has to be
// followed here and in the rows. invalid("x", "gi", "400, 800, 3200") gives: the argument ('x')
// for option '--gi' is invalid; accepted: 400, 800, 3200.
std::string invalid(const std::string& value, const std::string& option, const std::string& accepted) {
    return "the argument ('" + value + "') for option '--" + option + "' is invalid; accepted: " + accepted;
}

const char* const kWhole0To15 = "a whole number from 0 to 15";
// 320 is in this list, which is why the Cbw320 row expects a different message, one that depends
// on the format.
const char* const kBandwidths = "20, 40, 80, 160, 320";

// Several rows turn on arithmetic. RateImpliedByRxCbwOutsideSheet asks for 160 MHz at a ratio of
// 0.1, so 160 / 0.1 = 1600 MHz, above the limit of 400. RxRateBelowSheet gives two rates, Tx then
// Rx: 20e6 passes and 0.1e6 is reported as 0.1 MHz, below 0.2. In the BCC rows for HESU, 40, 80
// and 160 MHz mean 484, 996 and 1992 tones, all above the 242 that BCC may code, while
// BCCForEHTSUMcs12 stays at 20 MHz and fails on its MCS instead.
const Row kMistakes[] = {
    // Values that are not numbers, in every numeric option of the platform, the radio and the plugin.
    {"McsNotANumber", sending({"--mcs", "x"}), 1, {invalid("x", "mcs", kWhole0To15)}},
    {"CbwNotANumber", sending({"--cbw", "wide"}), 1, {invalid("wide", "cbw", kBandwidths)}},
    {"GiNotANumber", sending({"--gi", "x"}), 1, {invalid("x", "gi", "400, 800, 3200")}},
    {"StsNotANumber", sending({"--sts", "x"}), 1, {invalid("x", "sts", "a whole number from 1 to 4")}},
    {"EssNotANumber", sending({"--ess", "x"}), 1, {invalid("x", "ess", "a whole number from 0 to 7")}},
    {"HighDopplerNotANumber", sending({"--format", "HESU", "--high-doppler", "x"}), 1,
     {invalid("x", "high-doppler", "10, 20")}},
    {"PrecodingDistanceNotANumber", sending({"--precoding-distance", "far"}), 1,
     {invalid("far", "precoding-distance", "a finite decimal number")}},
    {"PrecodingForPreHENotABoolean", sending({"--precoding-for-prehe", "maybe"}), 1,
     {invalid("maybe", "precoding-for-prehe", "true or false")}},
    {"QuitNotANumber", {";", "--quit", "soon"}, 1, {invalid("soon", "quit", "a whole number from 0 to 4294967295")}},
    {"SendFramesNotANumber", {";", "-i", "virtualsdr0", "--send-frames", "x", ";", "--quit", "0"}, 1,
     {"<virtualsdr0> " + invalid("x", "send-frames", "a whole number from 0 to 4294967295")}},
    {"InterfaceWithoutValue", {";", "-i"}, 1, {"the required argument for option '--interface' is missing (see --help)"}},
    // Unknown options in the first, the last and the only sentence; a typo blamed on itself.
    {"UnknownOptionInFirstSentence", {"--frobnicate", ";", "--quit", "0"}, 1,
     {"the platform does not support the option string \"--frobnicate\"", "see --help"}},
    {"UnknownOptionAlone", {"--frobnicate"}, 1, {"the platform does not support the option string \"--frobnicate\""}},
    {"UnknownOptionInLastSentence", {";", "-i", "virtualsdr0", ";", "--quit", "0", "--frobnicate"}, 1,
     {"option string \"--frobnicate\""}},
    {"PluginDirTypo", {"--plugin-dri", "x", ";", "--quit", "0"}, 1, {"option string \"--plugin-dri x\""}},
    {"UnknownOptionOfRadioSentence", sending({"--frobnicate"}), 1,
     {"<virtualsdr0> and all its plugins DO NOT support the option string \"--frobnicate\"; see --help"}},
    {"TxOptionWithoutInterface", {"--format", "VHT", ";", "--quit", "0"}, 1,
     {"--format given without an interface", "add -i <interface>"}},
    // Numbers out of range are refused, never wrapped.
    {"Mcs256", sending({"--mcs", "256"}), 1, {invalid("256", "mcs", kWhole0To15)}},
    {"Mt256", sending({"--mt", "256"}), 1, {invalid("256", "mt", "a whole number from 1 to 255")}},
    {"SendFramesNegative", {";", "-i", "virtualsdr0", "--send-frames", "-1", ";", "--quit", "0"}, 1,
     {invalid("-1", "send-frames", "a whole number from 0 to 4294967295")}},
    {"Sts5", sending({"--sts", "5"}), 1, {invalid("5", "sts", "a whole number from 1 to 4")}},
    {"FrequencyOutsideSheet", sending({"--freq", "7000"}), 1,
     {"--freq 7000 MHz is outside the radio's carrier frequency range, 70 to 6000 MHz"}},
    {"GainOutsideSheet", sending({"--txpower", "95"}), 1, {"<virtualsdr0> --txpower 95 is outside the radio's gain"}},
    {"RateAboveSheet", sending({"--rate", "500"}), 1,
     {"<virtualsdr0> --rate 500 MHz is outside the radio's Tx sampling rate range, 0.2 to 400 MHz (see its hardware "
      "sheet)"}},
    {"RxRateBelowSheet", sending({"--rate", "20e6,0.1e6"}), 1,
     {"--rate 0.1 MHz is outside the radio's Rx sampling rate range, 0.2 to 400 MHz"}},
    {"RateImpliedByRxCbwOutsideSheet", sending({"--rx-cbw", "160", "--rx-resample-ratio", "0.1"}), 1,
     {"--rx-cbw 160 at the Rx resampling ratio 0.1 (a rate of 1600 MHz) is outside the radio's Rx sampling rate "
      "range, 0.2 to 400 MHz"}},
    // Choices outside their lists.
    {"CodingTurbo", sending({"--coding", "turbo"}), 1, {invalid("turbo", "coding", "BCC, LDPC")}},
    {"HighDoppler15", sending({"--format", "HESU", "--high-doppler", "15"}), 1, {invalid("15", "high-doppler", "10, 20")}},
    {"Gi123", sending({"--gi", "123"}), 1, {invalid("123", "gi", "400, 800, 3200")}},
    {"Gi400OnHESU", sending({"--format", "HESU", "--gi", "400"}), 1, {"--gi 400 is refused for HESU; accepted: 800, 3200"}},
    {"Gi400OnNonHT", sending({"--format", "nonHT", "--gi", "400"}), 1, {"--gi 400 is refused for nonHT; accepted: 800"}},
    {"PlotSideways", sending({"--plot", "sideways"}), 1, {invalid("sideways", "plot", "absolute, log")}},
    {"PlotEngineSvg", sending({"--plot-engine", "svg"}), 1, {invalid("svg", "plot-engine", "x11, qt, wxt")}},
    {"ExtendedRangeAt40", sending({"--format", "HESU", "--cbw", "40", "--extended-range"}), 1,
     {"--extended-range is refused for HESU at 40 MHz: the HE extended-range SU PPDU is 20 MHz HESU only"}},
    {"RxCbw30", sending({"--rx-cbw", "30"}), 1, {invalid("30", "rx-cbw", kBandwidths)}},
    {"RxCbwWide", sending({"--rx-cbw", "wide"}), 1, {invalid("wide", "rx-cbw", kBandwidths)}},
    {"TxIQMismatchAbc", sending({"--tx-iq-mismatch", "abc"}), 1,
     {invalid("abc", "tx-iq-mismatch", "two numbers <amplitude_db>,<phase_degrees>")}},
    {"TxFromFileRepeatMany", sending({"--tx-from-file", "a", "--tx-from-file-repeat", "many"}), 1,
     {invalid("many", "tx-from-file-repeat", "a whole number from 1 to 4294967295")}},
    {"ResamplingPresetUnknown", sending({"--resampling", "TX_20_33"}), 1,
     {"Unknown SDR resampling preset: TX_20_33; accepted: RX_160_200, ", "TX_20_20"}},
    {"FormatEHTMU", sending({"--format", "EHTMU"}), 1,
     {"--format EHTMU is refused: a multi-user PPDU needs an RU allocation, which a NIC's Tx parameters do not carry"}},
    {"FormatHEMU", sending({"--format", "HEMU"}), 1, {"--format HEMU is refused: a multi-user PPDU needs an RU allocation"}},
    {"FormatUnknown", sending({"--format", "HE-SU"}), 1,
     {"invalid packet format value: HE-SU; accepted (in any case): nonHT, HT, VHT, HESU, EHTSU"}},
    {"VHTMcs9At20", sending({"--format", "VHT", "--mcs", "9"}), 1,
     {"VHT MCS 9 at 20 MHz with 1 space-time stream is not a valid rate"}},
    {"Cbw320", sending({"--format", "EHTSU", "--cbw", "320"}), 1,
     {"a bandwidth of 320 MHz is refused for EHTSU; accepted (--cbw): 20, 40, 80, 160 (the transmitter builds no 320 MHz EHT PPDU"}},
    {"UnknownInterface", {";", "-i", "wlan0"}, 1, {"Unknown interface \"wlan0\"; accepted: virtualsdr<N> for a virtual radio", "usrp<serial>"}},
    {"DisplayLevelLoud", {"-d", "loud", ";", "--quit", "0"}, 1,
     {"the level ('loud') of option '--display-level' is invalid; accepted: veryverbose (vv), verbose (v), debug"}},
    {"InstructionSetBogus", {";", "--quit", "0"}, 1, {"ZUVEVURIRU_ISA=\"bogus\" is no instruction set"},
     {"ZUVEVURIRU_ISA=bogus"}},
    // BCC where the standard forbids it: refused with the reason and the fix, at every bandwidth.
    {"BCCOnHESU40", sending({"--format", "HESU", "--cbw", "40", "--coding", "BCC"}), 1,
     {"--coding BCC is refused for HESU at 40 MHz with MCS 0: BCC codes RUs of at most 242 tones and 40 MHz is an RU of "
      "484 tones; use --coding LDPC"}},
    {"BCCOnHESU80", sending({"--format", "HESU", "--cbw", "80", "--coding", "BCC"}), 1, {"an RU of 996 tones; use --coding LDPC"}},
    {"BCCOnHESU160", sending({"--format", "HESU", "--cbw", "160", "--coding", "BCC"}), 1,
     {"an RU of 1992 tones; use --coding LDPC"}},
    {"BCCOnEHTSU40", sending({"--format", "EHTSU", "--cbw", "40", "--coding", "BCC"}), 1,
     {"--coding BCC is refused for EHTSU at 40 MHz"}},
    {"BCCOnEHTSU80", sending({"--format", "EHTSU", "--cbw", "80", "--coding", "BCC"}), 1,
     {"--coding BCC is refused for EHTSU at 80 MHz"}},
    {"BCCOnEHTSU160", sending({"--format", "EHTSU", "--cbw", "160", "--coding", "BCC"}), 1,
     {"--coding BCC is refused for EHTSU at 160 MHz with MCS 0: BCC codes RUs of at most 242 tones and 160 MHz is an RU "
      "of 1992 tones; use --coding LDPC"}},
    {"BCCForEHTSUMcs12", sending({"--format", "EHTSU", "--mcs", "12", "--coding", "BCC"}), 1,
     {"--coding BCC is refused for EHTSU at 20 MHz with MCS 12: BCC codes MCS 0 to 9 only, and MCS 12 is LDPC-coded; "
      "use --coding LDPC"}},
    // Runs that could not do their work.
    {"FrameRefusedByTheBaseband", sending({"--format", "EHTSU", "--mcs", "14"}), 2,
     {"[virtualsdr0] sent 0 of 1 frames: the baseband refuses it", "[virtualsdr0] incomplete run: 1 frame(s) not sent"}},
    // A preset fixes format, bandwidth and coding: the options that would change them are said to be
    // ignored, and the preset's frame goes out.
    {"PresetIgnoresFormatAndBandwidth", sending({"--preset", "TR_CBW_20_HT", "--format", "VHT", "--cbw", "160"}), 0,
     {"--format VHT --cbw 160 ignored: the preset TR_CBW_20_HT fixes the format, bandwidth and coding (HT, 20 MHz, BCC)",
      "[virtualsdr0] sent 1 of 1 frames"}},
};

// Opens the first sentence. A row that begins with ";" closes it at once; a row that begins with
// an option, such as UnknownOptionAlone, puts that option into the same sentence as --plugin-dir,
// which is how mistakes in the platform's own sentence are reached.
std::vector<std::string> withPluginDir(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"--plugin-dir", ZUV_EXAMPLE_PLUGIN_DIR};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

class OperatorMistakes : public ::testing::TestWithParam<Row> {};

TEST_P(OperatorMistakes, AnsweredWithItsStatusAndMessage) {
    const auto& row = GetParam();
    ProgramSandbox sandbox;
    // The 0 sends no signal. A program still running after 30 seconds is killed, which leaves the
    // status at -1, a value no row expects, so a hang fails the next check.
    const auto run = sandbox.run(withPluginDir(row.arguments), std::chrono::seconds(30), 0, row.environment);
    EXPECT_EQ(run.status, row.status) << run.output;
    // Each text is searched from the start of the output, so the order of a row's texts is not
    // checked; EXPECT rather than ASSERT reports every missing one in a single run.
    for (const auto& text : row.texts) EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
    EXPECT_EQ(run.output.find("crashes"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("seek technical support"), std::string::npos) << run.output;
    if (row.status == 1) {
        // The mistake is said once, as the last line.
        const auto& text = row.texts.front();
        const auto at = run.output.find(text);
        // Stops here when the text is missing: at would be npos, at + 1 would wrap to 0 and the
        // search for a second copy would start from the beginning.
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(run.output.find(text, at + 1), std::string::npos) << run.output;
        const auto end = run.output.find_last_not_of('\n');
        // The first line break after the message must be the one that closes the last line with
        // text. For the output "a\nbad x\n" and the text "bad x", at is 2, end is 6 and the break
        // is at 7, which is end + 1. Without the final break the output has 7 characters, end + 1
        // equals its size and npos is expected. A further line of text would move end beyond the
        // first break and fail the check.
        EXPECT_EQ(run.output.find('\n', at), end + 1 == run.output.size() ? std::string::npos : end + 1) << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OperatorMistakes, ::testing::ValuesIn(kMistakes),
                         [](const auto& info) { return std::string(info.param.name); });

// The README's wide-channel sentence: a receiver at the bandwidth, a sender with the format and
// the bandwidth alone (the coding left to its default), one frame sent and received.
struct Channel {
    const char* format;
    const char* cbw;
    const char* printedFormat;  // as the example plugin prints it
};

std::ostream& operator<<(std::ostream& out, const Channel& c) { return out << c.format << c.cbw; }

// Fifteen pairs: nonHT at 20 MHz alone, HT up to 40, and VHT, HESU and EHTSU up to 160. 320 is
// left out because the Cbw320 row above expects the transmitter to refuse it. A format or
// bandwidth that the transmitter gains needs a row here.
const Channel kChannels[] = {
    {"nonHT", "20", "NonHT"}, {"HT", "20", "HT"},       {"HT", "40", "HT"},         {"VHT", "20", "VHT"},
    {"VHT", "40", "VHT"},     {"VHT", "80", "VHT"},     {"VHT", "160", "VHT"},      {"HESU", "20", "HE-SU"},
    {"HESU", "40", "HE-SU"},  {"HESU", "80", "HE-SU"},  {"HESU", "160", "HE-SU"},   {"EHTSU", "20", "EHT-SU"},
    {"EHTSU", "40", "EHT-SU"}, {"EHTSU", "80", "EHT-SU"}, {"EHTSU", "160", "EHT-SU"},
};

class WideChannels : public ::testing::TestWithParam<Channel> {};

// No --coding is passed, so the run depends on a default that fits the width. A default of BCC
// would break the HESU and EHTSU rows from 40 MHz up, which the mistakes table expects to be
// refused. No --mcs is passed either, and the expected line counts on MCS 0.
TEST_P(WideChannels, NeedOnlyTheBandwidths) {
    const auto& c = GetParam();
    ProgramSandbox sandbox;
    const auto run = sandbox.run(withPluginDir({";", "-i", "virtualsdr1", "--freq", "5200", "--rx-cbw", c.cbw,
                                                "--print-frames", ";", "-i", "virtualsdr0", "--freq", "5200", "--format",
                                                c.format, "--cbw", c.cbw, "--send-frames", "1", ";", "--quit", "1"}));
    EXPECT_EQ(run.status, 0) << run.output;
    // The line break right after the count matters: a run that falls short puts a colon and a
    // reason there, as in the row FrameRefusedByTheBaseband.
    EXPECT_NE(run.output.find("[virtualsdr0] sent 1 of 1 frames\n"), std::string::npos) << run.output;
    // The comma ends the bandwidth, so that a longer number beginning with the same digits does
    // not match.
    EXPECT_NE(run.output.find(std::string("[virtualsdr1] received ") + c.printedFormat + " MCS 0 CBW " + c.cbw + ","),
              std::string::npos)
        << run.output;
}

// Format and bandwidth together are unique and give names such as HESU40; the printed format would
// not do, as HE-SU has a hyphen, which GoogleTest does not allow in a name.
INSTANTIATE_TEST_SUITE_P(EveryFormatAndBandwidth, WideChannels, ::testing::ValuesIn(kChannels),
                         [](const auto& info) { return std::string(info.param.format) + info.param.cbw; });

}  // namespace
#endif
