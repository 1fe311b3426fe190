#include "frame/dynamic_content.h"

#include <stdexcept>

namespace {

std::string keyOf(const std::string& name, uint16_t version) { return name + std::to_string(version); }

}  // namespace

DynamicContentType::DynamicContentType(std::string name, uint16_t version, std::vector<DynamicContentField> fields)
    : name(std::move(name)), version(version), fields(std::move(fields)) {}

std::optional<DynamicContentField> DynamicContentType::queryFieldOffset(const std::string& fieldName) {
    if (const auto it = cache.find(fieldName); it != cache.end())
        return it->second;
    for (const auto& field : fields) {
        if (field.name == fieldName) {
            cache.emplace(fieldName, field);
            return field;
        }
    }
    return std::nullopt;
}

std::shared_ptr<DynamicContentTypeDictionary> DynamicContentTypeDictionary::getInstance() {
    static const auto instance = std::make_shared<DynamicContentTypeDictionary>();
    return instance;
}

void DynamicContentTypeDictionary::registerType(const DynamicContentType& type) {
    types[keyOf(type.name, type.version)] = std::make_shared<DynamicContentType>(type);
}

std::shared_ptr<DynamicContentType> DynamicContentTypeDictionary::queryType(const std::string& typeName,
                                                                            uint16_t version) const {
    const auto it = types.find(keyOf(typeName, version));
    return it == types.end() ? nullptr : it->second;
}

DynamicFieldInterpreter::DynamicFieldInterpreter(std::string typeName, uint16_t version)
    : typeName(std::move(typeName)), version(version) {}

std::optional<DynamicContentField> DynamicFieldInterpreter::queryField(const std::string& fieldName) {
    if (!layout)
        layout = DynamicContentTypeDictionary::getInstance()->queryType(typeName, version);
    if (!layout)
        throw std::invalid_argument("Field Type not existent: " + typeName);
    return layout->queryFieldOffset(fieldName);
}

std::optional<DynamicContentField> DynamicFieldInterpreter::queryField(const std::string& fieldName) const {
    const auto found = DynamicContentTypeDictionary::getInstance()->queryType(typeName, version);
    return found ? found->queryFieldOffset(fieldName) : std::nullopt;
}
