#include "platform/vornique/global_preference.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <stdexcept>

namespace {

std::string escapeValue(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string unescapeValue(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

template <typename T>
std::optional<T> parseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

void requireValidKey(const std::string& key) {
    if (key.empty() || key.find_first_of("=\n\r") != std::string::npos)
        throw std::invalid_argument("invalid preference key: \"" + key + "\"");
}

}  // namespace

std::filesystem::path GlobalPreference::preferenceDirectory() {
    if (const char* dir = std::getenv("ZUVEVURIRU_PREFERENCE_DIR"); dir && *dir)
        return dir;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "Zuvevuriru";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "Zuvevuriru";
    return std::filesystem::temp_directory_path() / "Zuvevuriru";
}

std::shared_ptr<GlobalPreference> GlobalPreference::getInstance(const std::string& domain) {
    if (domain.empty() || domain.find_first_of("/\\") != std::string::npos || domain == "." || domain == "..")
        throw std::invalid_argument("invalid preference store name: \"" + domain + "\"");
    static std::mutex registryMutex;
    static std::map<std::string, std::shared_ptr<GlobalPreference>> registry;
    std::lock_guard lock(registryMutex);
    auto& store = registry[domain];
    if (!store)
        store = std::make_shared<GlobalPreference>(preferenceDirectory() / (domain + ".pref"));
    return store;
}

std::shared_ptr<GlobalPreference> GlobalPreference::getRuntimeTransientInstance() {
    static const auto instance = std::make_shared<GlobalPreference>(std::filesystem::path{});
    return instance;
}

GlobalPreference::GlobalPreference(std::filesystem::path path) : path_(std::move(path)) { load(); }

void GlobalPreference::load() {
    if (path_.empty())
        return;
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        values_[line.substr(0, eq)] = unescapeValue(line.substr(eq + 1));
    }
}

void GlobalPreference::save() const {
    if (path_.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    auto temporary = path_;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (!out)
            throw std::runtime_error("cannot write the preference file " + temporary.string());
        for (const auto& [key, value] : values_)
            out << key << '=' << escapeValue(value) << '\n';
        if (!out.flush())
            throw std::runtime_error("cannot write the preference file " + temporary.string());
    }
    std::filesystem::rename(temporary, path_);
}

std::optional<std::string> GlobalPreference::getStringOptional(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

std::optional<bool> GlobalPreference::getBoolOptional(const std::string& key) const {
    const auto text = getStringOptional(key);
    if (!text)
        return std::nullopt;
    if (*text == "true" || *text == "1")
        return true;
    if (*text == "false" || *text == "0")
        return false;
    return std::nullopt;
}

std::optional<int32_t> GlobalPreference::getLongOptional(const std::string& key) const {
    const auto text = getStringOptional(key);
    return text ? parseNumber<int32_t>(*text) : std::nullopt;
}

std::optional<double> GlobalPreference::getDoubleOptional(const std::string& key) const {
    const auto text = getStringOptional(key);
    return text ? parseNumber<double>(*text) : std::nullopt;
}

double GlobalPreference::getDouble(const std::string& key) const { return getDoubleOptional(key).value_or(0.0); }

void GlobalPreference::set(const std::string& key, std::string value) {
    requireValidKey(key);
    std::lock_guard lock(mutex_);
    values_[key] = std::move(value);
    save();
}

void GlobalPreference::setBool(const std::string& key, bool value) { set(key, value ? "true" : "false"); }
void GlobalPreference::setLong(const std::string& key, int32_t value) { set(key, std::to_string(value)); }
void GlobalPreference::setDouble(const std::string& key, double value) { set(key, fmt::format("{}", value)); }
void GlobalPreference::setString(const std::string& key, const std::string& value) { set(key, value); }

void GlobalPreference::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) > 0)
        save();
}
