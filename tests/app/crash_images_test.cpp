/*
 * Checks which file names the crash report claims as its own and which QR code images it makes
 * from a text. The tests that make images run with HOME in a sandbox, because the images go to a
 * folder under it. Long text is encoded, joined into one image and decoded again, so the text is
 * compared and not the pixels. A last test hides the encoder and checks the empty result and the
 * printed message.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/crash_report.h"
#include "program_runner.h"

namespace {

// Points HOME at a sandbox for the life of the object.
class SandboxHome {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. sandbox
    // is declared before previous, so its folder exists by the time HOME points there.
    SandboxHome() : previous(std::getenv("HOME") ? std::getenv("HOME") : "") {
        setenv("HOME", sandbox.folder().c_str(), 1);
    }
    ~SandboxHome() { setenv("HOME", previous.c_str(), 1); }
    ProgramSandbox sandbox;

private:
    std::string previous;
};

// The text of the one QR code of an image, without zbarimg's closing line break.
std::string decodeImage(const std::filesystem::path& image, const std::filesystem::path& folder) {
    auto text = decodeQRCodes(image, folder / "decoded.txt");
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

TEST(CrashImages, NamesThatTheReportOwns) {
    const std::pair<const char*, bool> cases[] = {
        {"recentCrashReport.png", true},      {"recentCrashReport-01.png", true},
        {"recentCrashReport-123.png", true},  {"recentCrashReport_merged.png", true},
        {"recentCrashReportNotes.png", false}, {"recentCrashReport-.png", false},
        {"recentCrashReport-1a.png", false},  {"recentCrashReport.png.bak", false},
        {"recentCrashReportpng", false},      {"oldrecentCrashReport.png", false},
    };
    for (const auto& [name, owned] : cases) EXPECT_EQ(CrashReport::isCrashImageName(name), owned) << name;
}

TEST(CrashImages, LongTextIsSpreadOverSymbolsThatAreJoinedIntoOneImage) {
    SandboxHome home;
    std::string text;
    // 120 lines of 70 characters and a line break make 8520 characters, about twice the 4296 that
    // the largest QR symbol can hold, so several symbols are needed.
    for (int line = 0; line < 120; ++line) {
        for (int i = 0; i < 35; ++i) text += "0123456789ABCDEF"[(line * 7 + i) % 16], text += "F"[0];
        text += '\n';
    }
    const auto folder = CrashReport::imageFolder();
    std::filesystem::create_directories(folder);
    // A name the report does not own: it must still be there when the single symbols are gone.
    std::ofstream(folder / "recentCrashReportNotes.png") << "the user's";

    const auto image = CrashReport::generateCrashQRCode(text);
    EXPECT_EQ(image, (folder / "recentCrashReport_merged.png").string());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"recentCrashReportNotes.png", "recentCrashReport_merged.png"}));

    std::string oneLine = text;
    // Line breaks are expected back as spaces, the one at the end of the text included.
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    EXPECT_EQ(decodeImage(image, home.sandbox.folder()), oneLine);
}

TEST(CrashImages, MissingEncoderGivesNoImageAndSaysSo) {
    SandboxHome home;
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (home.sandbox.folder() / "empty").c_str(), 1);
    testing::internal::CaptureStdout();
    const auto image = CrashReport::generateCrashQRCode("AB CD\nEF");
    const auto output = testing::internal::GetCapturedStdout();
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(image, "");
    EXPECT_EQ(output, "Failed to generate QR Code images for message: AB CD EF\n");
}

}  // namespace
