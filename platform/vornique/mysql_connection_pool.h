#pragma once
// Named connection pools of the event database. The stand-in keeps the settings that the
// program hands over and opens no connection. Settings are never logged and have no built-in
// values: they come from the program's configuration only.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct MySQLConnectionSettings {
    std::string host;
    int32_t port = 0;
    std::string userName;
    std::string password;
    std::string databaseName;
    std::string poolName;
};

class MySQLConnectionPool {
public:
    static std::shared_ptr<MySQLConnectionPool> getInstance(const std::string& name);

    void setSettings(const MySQLConnectionSettings& settings);
    MySQLConnectionSettings getSettings() const;
    // True once host, user name and database name are all set.
    bool isConfigured() const;

private:
    explicit MySQLConnectionPool(std::string name);

    mutable std::mutex mutex;
    MySQLConnectionSettings settings;
};
