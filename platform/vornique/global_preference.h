#pragma once
// Preference stores: named persistent stores, each kept in a file, and one store in memory that
// lives as long as the process. All operations are thread-safe.
//
// A persistent store named D is the file D.pref in the folder given by the environment variable
// ZUVEVURIRU_PREFERENCE_DIR, else in $XDG_CONFIG_HOME/Zuvevuriru, else in ~/.config/Zuvevuriru.
// The file holds one "key=value" line per entry; every setter rewrites it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class GlobalPreference {
public:
    // The persistent store of that name (created on first use, loaded from its file).
    static std::shared_ptr<GlobalPreference> getInstance(const std::string& domain);
    // The store that lives for one run and is never written to a file.
    static std::shared_ptr<GlobalPreference> getRuntimeTransientInstance();

    // The folder that holds the files of the persistent stores.
    static std::filesystem::path preferenceDirectory();

    // Empty when the key is unset or its value does not read as that type.
    std::optional<bool> getBoolOptional(const std::string& key) const;
    std::optional<int32_t> getLongOptional(const std::string& key) const;
    std::optional<double> getDoubleOptional(const std::string& key) const;
    std::optional<std::string> getStringOptional(const std::string& key) const;
    // 0 when the key is unset or not a number.
    double getDouble(const std::string& key) const;

    // Keys must not be empty nor contain '=' or a line break (std::invalid_argument).
    void setBool(const std::string& key, bool value);
    void setLong(const std::string& key, int32_t value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);

    // The file this store is kept in; empty for the runtime-transient store.
    const std::filesystem::path& storagePath() const { return path_; }

    explicit GlobalPreference(std::filesystem::path path);

private:
    void set(const std::string& key, std::string value);
    void load();
    void save() const;

    std::filesystem::path path_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> values_;
};
