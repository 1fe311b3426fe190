#pragma once
// Keeps the preference stores of the server tests in a folder of their own.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline const bool kServerTestPreferencesIsolated = [] {
    const auto folder =
        std::filesystem::temp_directory_path() / ("zuv-server-tests-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    setenv("ZUVEVURIRU_PREFERENCE_DIR", folder.c_str(), 1);
    static const std::filesystem::path created = folder;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(created, ignored);
    });
    return true;
}();
