#include "statement.h"

namespace pvault {

Statement::Statement(sqlite3* db, const std::string& sql)
    : m_status(sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr)) {}

void Statement::bindText(const std::string& text) {
    if (m_status != SQLITE_OK) return;
    m_status = sqlite3_bind_text(m_statement, ++m_boundCount, text.c_str(), -1, SQLITE_TRANSIENT);
}

void Statement::bindTexts(const StrMap& values) {
    for (const auto& [column, value] : values) bindText(value);
}

void Statement::bindBlob(const std::string& bytes) {
    if (m_status != SQLITE_OK) return;
    m_status = sqlite3_bind_blob64(m_statement, ++m_boundCount, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

bool Statement::step() {
    // A text of only blanks and comments prepares successfully, to no statement.
    if (m_status != SQLITE_OK || !m_statement) return false;
    const int code = sqlite3_step(m_statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE) m_status = code;
    return code == SQLITE_ROW;
}

std::vector<std::string> Statement::columnNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < sqlite3_column_count(m_statement); ++i) {
        const char* name = sqlite3_column_name(m_statement, i);
        names.emplace_back(name ? name : "");
    }
    return names;
}

Row Statement::row() const {
    Row cells(sqlite3_data_count(m_statement));
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = cell(static_cast<int>(i));
    return cells;
}

std::string Statement::cell(int column) const {
    // Read as text, a BLOB in a UTF-16 file would be transcoded.
    const bool isBlob = sqlite3_column_type(m_statement, column) == SQLITE_BLOB;
    const void* bytes = isBlob ? sqlite3_column_blob(m_statement, column) : sqlite3_column_text(m_statement, column);
    if (!bytes) return {};
    return {static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(m_statement, column))};
}

}  // namespace pvault
