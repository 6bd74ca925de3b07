// The statements that write.
#include "pvault/sql_handle.h"

#include "pvault/column_maps.h"
#include "sql_text.h"
#include "statement.h"

namespace pvault {

int SQLHandle::bindAndStep(const StrMap& leading, const StrMap& values, const StrMap& types, const StrMap& trailing,
                           const std::string& sql) {
    if (!m_db) return SQLITE_ERROR;
    Statement statement(db(), sql);
    if (statement.status() != SQLITE_OK) return record(statement.status());

    statement.bindTexts(leading);
    for (const auto& [column, value] : values) {
        if (types.at(column) == "BLOB") {
            statement.bindBlob(value);
        } else {
            statement.bindText(value);
        }
    }
    statement.bindTexts(trailing);
    return record(statement.step() ? SQLITE_ROW : statement.status());
}

int SQLHandle::insert(const std::string& table, const StrMap& literals, const StrMap& values, const StrMap& types) {
    if (literals.empty() && values.empty()) return refuse("no column to insert");
    return bindAndStep(literals, values, types, {}, sql_text::insert(table, literals, values));
}

int SQLHandle::update(const std::string& table, const StrMap& where, const StrMap& values, const StrMap& types) {
    if (values.empty()) return refuse("no column to update");
    if (where.empty()) return refuse("update without a condition");
    return bindAndStep({}, values, types, where, sql_text::update(table, values, where));
}

int SQLHandle::upsert(const std::string& table, const StrMap& where, const StrMap& values, const StrMap& types) {
    const std::string key = keyColumn(table);
    StrMap probe = {{key, ""}};
    if (const int code = selectOne(table, where, probe, types); code != SQLITE_OK) return code;
    return hasNonEmpty(probe, key) ? update(table, probe, values, types) : insert(table, where, values, types);
}

int SQLHandle::deleteRows(const std::string& table, const StrMap& where) {
    if (where.empty()) return refuse("delete without a condition");
    return bindAndStep({}, {}, {}, where, sql_text::deleteRows(table, where));
}

int SQLHandle::createTable(const std::string& table, const std::vector<ColumnDef>& columns) {
    for (const ColumnDef& column : columns) {
        if (!sql_text::isPlainTypeName(column.type)) return refuse("not a plain type name: " + column.type);
    }
    TableCache dropped;
    return query(sql_text::createTable(table, columns), dropped.columns, dropped.rows);
}

int SQLHandle::createIndex(const std::string& index, const std::string& table, const std::vector<std::string>& columns,
                           bool unique) {
    if (index.empty() || table.empty() || columns.empty()) return SQLITE_OK;
    TableCache dropped;
    return query(sql_text::createIndex(index, table, columns, unique), dropped.columns, dropped.rows);
}

}  // namespace pvault
