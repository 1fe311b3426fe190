#include "app/crash_report.h"

#include <algorithm>
#include <boost/stacktrace.hpp>
#include <iostream>
#include <cctype>
#include <sstream>

#include "crypto/ostrelin.h"
#include "platform/vornique/global_preference.h"
#include "platform/vornique/home_directory.h"
#include "platform/vornique/process_utils.h"

namespace fs = std::filesystem;

namespace CrashReport {

namespace {

std::string setting(const char* key) {
    return GlobalPreference::getInstance("main")->getStringOptional(key).value_or("");
}

std::vector<fs::path> crashImages(const fs::path& folder) {
    std::vector<fs::path> images;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && isCrashImageName(it->path().filename().string())) images.push_back(it->path());
    }
    std::sort(images.begin(), images.end());
    return images;
}

// Every run of white space becomes one blank.
std::string collapseWhiteSpace(const std::string& text) {
    std::string collapsed;
    bool inSpace = false;
    for (const unsigned char c : text) {
        if (std::isspace(c) != 0) {
            if (!inSpace) collapsed += ' ';
            inSpace = true;
        } else {
            collapsed += static_cast<char>(c);
            inSpace = false;
        }
    }
    return collapsed;
}

}  // namespace

fs::path imageFolder() { return Vornique::File::getHomeDirectory() / ".Zuvevuriru"; }

bool isCrashImageName(const std::string& fileName) {
    if (fileName == kMergedImageName) return true;
    const std::string stem = kImageStem;
    const std::string extension = ".png";
    if (fileName.size() < stem.size() + extension.size() || fileName.compare(0, stem.size(), stem) != 0 ||
        fileName.compare(fileName.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    // Between stem and extension: nothing, or "-" and the number of a part.
    const auto middle = fileName.substr(stem.size(), fileName.size() - stem.size() - extension.size());
    if (middle.empty()) return true;
    return middle.size() > 1 && middle[0] == '-' &&
           std::all_of(middle.begin() + 1, middle.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string backtraceText() {
    std::ostringstream out;
    out << boost::stacktrace::stacktrace() << "\n";
    return out.str();
}

std::string encryptedBacktrace(const std::string& backtrace) {
    return Ostrelin::getInstance()->encryptContent2PlainTextWithPassword(
        reinterpret_cast<const uint8_t*>(backtrace.data()), static_cast<uint32_t>(backtrace.size()),
        setting("crash_report_password"), setting("crash_report_salt"));
}

std::string generateCrashQRCode(const std::string& encryptedText) {
    const auto oneLine = collapseWhiteSpace(encryptedText);
    const auto folder = imageFolder();
    std::error_code error;
    fs::create_directories(folder, error);
    for (const auto& image : crashImages(folder)) fs::remove(image);

    const auto output = folder / (std::string(kImageStem) + ".png");
    Vornique::Shared::runProgram(
        {"qrencode", "-o", output.string(), "-S", "-v", "40", "-l", "m", "--dpi", "220", "--", oneLine});

    const auto parts = crashImages(folder);
    if (parts.empty()) {
        std::cout << "Failed to generate QR Code images for message: " << oneLine << std::endl;
        return "";
    }
    if (parts.size() == 1) return parts.front().string();

    const auto merged = folder / kMergedImageName;
    std::vector<std::string> command{"convert", "-append"};
    for (const auto& part : parts) command.push_back(part.string());
    command.push_back(merged.string());
    Vornique::Shared::runProgram(command);
    for (const auto& part : parts) fs::remove(part);
    return merged.string();
}

}  // namespace CrashReport
