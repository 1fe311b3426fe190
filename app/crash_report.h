#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The encrypted crash report: the backtrace of the failing thread, encrypted with the
// crash-report password and salt (settings "crash_report_password" and "crash_report_salt" of the
// preference store "main", empty by default) and rendered as QR-code images under
// ~/.Zuvevuriru.
namespace CrashReport {

inline constexpr const char* kImageStem = "recentCrashReport";
inline constexpr const char* kMergedImageName = "recentCrashReport_merged.png";

std::filesystem::path imageFolder();

// The backtrace of the calling thread, followed by one line feed.
std::string backtraceText();

// The backtrace encrypted into its printable hexadecimal form.
std::string encryptedBacktrace(const std::string& backtrace);

// Renders the text as QR codes (several symbols when it does not fit one) and joins them into
// one image. Returns the image path, or an empty text when no image was made. Only images that
// the crash report itself names (the stem with ".png", its numbered parts, the joined image) are
// ever deleted.
std::string generateCrashQRCode(const std::string& encryptedText);

// Whether a file name is one that the crash report writes.
bool isCrashImageName(const std::string& fileName);

}  // namespace CrashReport
