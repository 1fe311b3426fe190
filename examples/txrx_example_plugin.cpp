// An example plugin: on the sentence of a transmitting interface it sends a
// given number of frames through the NIC ("--send-frames N") and says how many
// went out; on that of a receiving interface it starts the receive service and
// prints one line per received frame ("--print-frames"): format, MCS,
// bandwidth, CFO, RSS, CSI tone count and MPDU length.
#include <boost/program_options.hpp>

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <string>

#include "frame/payload_segment.h"
#include "nic/abstract_nic.h"
#include "nic/checked_option_value.h"
#include "nic/plugin_interface.h"
#include "platform/vornique/logging_service.h"

namespace po = boost::program_options;

namespace {

class TxRxExamplePlugin : public AbstractZuvevuriruPlugin {
public:
    std::string pluginName() override { return "TxRxExample"; }
    std::string pluginDescription() override { return "sends a few frames and prints the frames received"; }
    std::vector<ZuvevuriruDeviceType> pluginSupportedDevices() override {
        return {ZuvevuriruDeviceType::VirtualSDR, ZuvevuriruDeviceType::USRP};
    }
    void initialization() override {}

    std::shared_ptr<po::options_description> pluginOptionsDescription() override {
        auto options = std::make_shared<po::options_description>("Tx/Rx Example Plugin Options");
        options->add_options()("send-frames", CheckedOption::unsignedIn(0, std::numeric_limits<unsigned>::max()),
                               "transmit this many frames")(
            "print-frames", "receive and print one line per received frame");
        return options;
    }

    void parseAndExecuteCommands(const std::string& text) override {
        po::variables_map values;
        po::store(po::command_line_parser(po::split_unix(text))
                      .options(*pluginOptionsDescription())
                      .style(po::command_line_style::unix_style & ~po::command_line_style::allow_guessing)
                      .allow_unregistered()
                      .run(),
                  values);
        if (values.count("print-frames")) nic->startRxService();
        if (values.count("send-frames")) send(values["send-frames"].as<unsigned>());
    }

    void rxHandle(const ModularZuvevuriruRxFrame& frame) override {
        if (!frame.rxSBasicSegment) return;
        const auto& basic = frame.rxSBasicSegment->getBasic();
        const double cfo = frame.sdrExtraSegment ? frame.sdrExtraSegment->getSdrExtra().initialCFO : 0.0;
        const auto tones = frame.csiSegment && frame.csiSegment->getCSI() ? frame.csiSegment->getCSI()->numTones : 0;
        std::size_t octets = 0;
        for (const auto& mpdu : frame.mpdus) octets += mpdu.size();
        // Whole hertz; a CFO that rounds to zero is 0, whatever its sign.
        const long cfoHz = std::lround(cfo);
        say(fmt::format("[{}] received {} MCS {} CBW {}, CFO {} Hz, RSS {:.1f} dBm, {} CSI tones, {} MPDU octets",
                        nic->getReferredInterfaceName(), PacketFormat2String(basic.packetFormat), unsigned{basic.mcs},
                        unsigned(basic.cbw), cfoHz, double{basic.rss}, static_cast<unsigned>(tones), octets));
    }

    void finalize() override {}

private:
    // Each frame is handed to the front end before the next one goes, so that a
    // frame the front end could not send (a waveform the baseband refuses) is
    // told apart from the others: "sent N of M frames", with the first
    // frame's reason when some were not sent.
    void send(unsigned count) {
        nic->startTxService();
        const auto& frontEnd = nic->getFrontEnd();
        unsigned sent = 0;
        std::string firstReason;
        for (unsigned i = 0; i < count; ++i) {
            auto frame = nic->initializeTxFrame();
            frame.setTaskId(static_cast<uint16_t>(1000 + i));
            frame.addSegment(std::make_shared<PayloadSegment>("example", "example frame " + std::to_string(i)));
            const auto before = frontEnd->getUnsentFrames().count;
            nic->transmitZuvevuriruFrameSync(frame);
            const auto after = frontEnd->getUnsentFrames();
            if (after.count == before)
                ++sent;
            else if (firstReason.empty())
                firstReason = after.lastReason;
        }
        say(fmt::format("[{}] sent {} of {} frames{}", nic->getReferredInterfaceName(), sent, count,
                        sent < count ? ": " + firstReason : ""));
    }

    // One whole line through the platform's console, whose lock keeps the lines of every NIC's
    // instance and of the platform from running into one another.
    static void say(const std::string& line) {
        LoggingService::getInstance()->log(ZuvevuriruLoggerAspect::Plugin, ZuvevuriruLoggerLevel::Info, line);
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) std::shared_ptr<AbstractZuvevuriruPlugin> initZuvevuriruPlugin() {
    return std::make_shared<TxRxExamplePlugin>();
}
