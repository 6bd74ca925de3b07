#include "sql_text.h"

#include "pvault/column_maps.h"
#include "string_tools.h"

namespace pvault::sql_text {
namespace {

// Backticks, because SQLite reads a double-quoted name that is no column as a string literal.
std::string quote(const std::string& name) {
    return "`" + joinWith("``", splitAt('`', name)) + "`";
}

std::string quotedList(Names names, const char* suffix = "", std::string_view separator = ", ") {
    for (std::string& name : names) name = quote(name) + suffix;
    return joinWith(separator, names);
}

std::string whereClause(const StrMap& where) {
    return where.empty() ? "" : " WHERE " + quotedList(keysOf(where), " = ?", " AND ");
}

}  // namespace

Names keysOf(const StrMap& map) {
    Names keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

std::string select(const std::string& table, const Names& columns, const StrMap& where) {
    return "SELECT " + (columns.empty() ? "*" : quotedList(columns)) + " FROM " + quote(table) + whereClause(where);
}

std::string selectInKeyOrder(const std::string& table, const Names& columns) {
    return select(table, columns) + " ORDER BY " + quote(keyColumn(table));
}

std::string tableInfo(const std::string& table) {
    return "PRAGMA table_info(" + quote(table) + ")";
}

std::string insert(const std::string& table, const StrMap& literals, const StrMap& values) {
    Names columns = keysOf(literals);
    for (const auto& [column, value] : values) columns.push_back(column);
    const std::string parameters = joinWith(", ", Names(columns.size(), "?"));
    return "INSERT INTO " + quote(table) + " (" + quotedList(columns) + ") VALUES (" + parameters + ")";
}

std::string update(const std::string& table, const StrMap& values, const StrMap& where) {
    return "UPDATE " + quote(table) + " SET " + quotedList(keysOf(values), " = ?") + whereClause(where);
}

std::string deleteRows(const std::string& table, const StrMap& where) {
    return "DELETE FROM " + quote(table) + whereClause(where);
}

// A comma or ")" is allowed only inside the type's own parentheses: outside them it would end the column.
bool isPlainTypeName(std::string_view type) {
    int depth = 0;
    for (const char c : type) {
        const bool allowed = isLetterOrDigit(c) || c == ' ' || c == '(' || (depth > 0 && (c == ',' || c == ')'));
        if (!allowed) return false;
        if (c == '(') ++depth;
        if (c == ')') --depth;
    }
    return depth == 0;
}

std::string createTable(const std::string& table, const std::vector<ColumnDef>& columns) {
    const std::string key = quote(keyColumn(table));
    std::string text = "CREATE TABLE " + quote(table) + " (" + key + " INTEGER NOT NULL UNIQUE";
    for (const ColumnDef& column : columns) text += ", " + quote(column.name) + " " + column.type;
    return text + ", PRIMARY KEY(" + key + "))";
}

std::string createIndex(const std::string& index, const std::string& table, const Names& columns, bool unique) {
    const std::string command = unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    return command + quote(index) + " ON " + quote(table) + " (" + quotedList(columns, " ASC") + ")";
}

}  // namespace pvault::sql_text
