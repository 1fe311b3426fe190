#include "platform/vornique/mysql_connection_pool.h"

#include <map>

MySQLConnectionPool::MySQLConnectionPool(std::string name) { settings.poolName = std::move(name); }

std::shared_ptr<MySQLConnectionPool> MySQLConnectionPool::getInstance(const std::string& name) {
    static std::mutex registryMutex;
    static auto* pools = new std::map<std::string, std::shared_ptr<MySQLConnectionPool>>();
    std::lock_guard lock(registryMutex);
    auto& pool = (*pools)[name];
    if (!pool) pool.reset(new MySQLConnectionPool(name));
    return pool;
}

void MySQLConnectionPool::setSettings(const MySQLConnectionSettings& newSettings) {
    std::lock_guard lock(mutex);
    const auto name = settings.poolName;
    settings = newSettings;
    settings.poolName = name;
}

MySQLConnectionSettings MySQLConnectionPool::getSettings() const {
    std::lock_guard lock(mutex);
    return settings;
}

bool MySQLConnectionPool::isConfigured() const {
    std::lock_guard lock(mutex);
    return !settings.host.empty() && !settings.userName.empty() && !settings.databaseName.empty();
}
