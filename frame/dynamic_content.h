#pragma once
// Named, versioned field layouts of vendor structures: a reader asks where a field is and what it
// is instead of compiling fixed offsets. Registration is expected before concurrent queries.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct DynamicContentField {
    std::string name;
    uint8_t type = 0;     // code of the primitive type, shared with the producers of layouts
    uint32_t offset = 0;  // bytes from the start of the described content
    uint32_t count = 0;   // number of elements of that type
};

class DynamicContentType {
public:
    std::string name;
    uint16_t version = 0;
    std::vector<DynamicContentField> fields;

    DynamicContentType(std::string name, uint16_t version, std::vector<DynamicContentField> fields);

    // The first field of that name, answered from the cache once found.
    std::optional<DynamicContentField> queryFieldOffset(const std::string& fieldName);

private:
    std::map<std::string, DynamicContentField> cache;
};

class DynamicContentTypeDictionary {
public:
    static std::shared_ptr<DynamicContentTypeDictionary> getInstance();

    // Stores a copy under the key name + version, replacing an earlier one.
    void registerType(const DynamicContentType& type);
    std::shared_ptr<DynamicContentType> queryType(const std::string& typeName, uint16_t version) const;

private:
    std::map<std::string, std::shared_ptr<DynamicContentType>> types;
};

class DynamicFieldInterpreter {
public:
    std::string typeName;
    uint16_t version = 0;

    DynamicFieldInterpreter(std::string typeName, uint16_t version);

    // Caches the layout on first use; throws std::invalid_argument "Field Type not existent: "
    // when none is registered.
    std::optional<DynamicContentField> queryField(const std::string& fieldName);
    // Asks the dictionary every time; empty when the layout is missing.
    std::optional<DynamicContentField> queryField(const std::string& fieldName) const;

private:
    std::shared_ptr<DynamicContentType> layout;
};
