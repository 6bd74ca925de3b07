#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "pvault/sql_handle.h"

namespace pvault {

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

class TempFolder {
  public:
    TempFolder() : m_path(std::filesystem::temp_directory_path() / "pvault-XXXXXX") {
        if (!mkdtemp(m_path.data())) throw std::runtime_error("cannot create " + m_path);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

  private:
    std::string m_path;
};

// Runs any number of statements past the library.
inline void runScript(const SQLHandle& handle, const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(handle.db(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(handle.db());
}

inline Rows rowsOf(SQLHandle& handle, const std::string& sql) {
    Strings columns;
    return handle.queryRows(sql, columns);
}

// An empty database file that fails at once on a lock and never waits for the disk.
class DatabaseTest : public testing::Test {
  protected:
    DatabaseTest() { runScript(h, "PRAGMA busy_timeout = 0; PRAGMA synchronous = OFF"); }

    TempFolder folder;
    const std::string path = folder / "test.db";
    SQLHandle h{path, false};
};

}  // namespace pvault
