#include "pvault/column_maps.h"

namespace pvault {

std::string keyColumn(const std::string& table) {
    return table + "ID";
}

void makeIdWhere(StrMap& out, const std::string& table, int id) {
    out = {{keyColumn(table), std::to_string(id)}};
}

bool isKeyOnlyWhere(const std::string& table, const StrMap& where) {
    return where.size() == 1 && where.contains(keyColumn(table));
}

StrMap keysToEmptyMap(const std::string& table, const StrMap& map) {
    StrMap result;
    for (const auto& [key, value] : map) result.try_emplace(key);
    result.erase(keyColumn(table));
    return result;
}

bool hasNonEmpty(const StrMap& map, const std::string& key) {
    const auto entry = map.find(key);
    return entry != map.end() && !entry->second.empty();
}

void eraseKeys(const std::vector<std::string>& keys, StrMap& a, StrMap& b) {
    for (const std::string& key : keys) {
        a.erase(key);
        b.erase(key);
    }
}

std::vector<std::string> keysNotIn(const StrMap& types, const StrMap& a, const StrMap& b) {
    std::vector<std::string> keys = keysMissing(a, types, {});
    for (std::string& key : keysMissing(b, types, {})) keys.push_back(std::move(key));
    return keys;
}

std::vector<std::string> keysMissing(const StrMap& a, const StrMap& b, const std::set<std::string>& c) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : a) {
        if (!b.contains(key) && !c.contains(key)) keys.push_back(key);
    }
    return keys;
}

}  // namespace pvault
