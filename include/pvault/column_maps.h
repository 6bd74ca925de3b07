// Helpers on maps whose keys are column names. The key column of table T is always named T + "ID".
#pragma once

#include <set>
#include <string>
#include <vector>

#include "pvault/types.h"

namespace pvault {

std::string keyColumn(const std::string& table);

// Replaces `out` with the condition that selects one id.
void makeIdWhere(StrMap& out, const std::string& table, int id);

// True when the key column is the only entry.
bool isKeyOnlyWhere(const std::string& table, const StrMap& where);

// Every key but the key column, with an empty value: an output map for selectOne.
StrMap keysToEmptyMap(const std::string& table, const StrMap& map);

bool hasNonEmpty(const StrMap& map, const std::string& key);

void eraseKeys(const std::vector<std::string>& keys, StrMap& a, StrMap& b);

// The keys of a, then those of b, that `types` lacks. A key of both is listed twice.
std::vector<std::string> keysNotIn(const StrMap& types, const StrMap& a, const StrMap& b);

// The keys of a that are in neither b nor c.
std::vector<std::string> keysMissing(const StrMap& a, const StrMap& b, const std::set<std::string>& c);

}  // namespace pvault
