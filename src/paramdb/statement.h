#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "pvault/types.h"

namespace pvault {

// Owns a prepared statement. After a failure it does nothing more, so status() and the connection's message
// still describe the first failure when the caller comes to look.
class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(m_statement); }

    int status() const { return m_status; }

    // Each value takes the next parameter. A text ends at its first zero byte.
    void bindText(const std::string& text);
    void bindTexts(const StrMap& values);
    void bindBlob(const std::string& bytes);

    // True when there is a row to read; false at the end and after a failure.
    bool step();

    std::vector<std::string> columnNames() const;
    Row row() const;
    int intCell(int column) const { return sqlite3_column_int(m_statement, column); }

  private:
    std::string cell(int column) const;

    sqlite3_stmt* m_statement = nullptr;
    int m_status;
    int m_boundCount = 0;
};

}  // namespace pvault
