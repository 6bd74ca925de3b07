#pragma once

#include "pvault/sql_handle.h"

namespace pvault {

// Rolls back unless committed. Inside a transaction of the caller's it undoes only its own work.
class Transaction {
  public:
    explicit Transaction(SQLHandle& handle);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    // A failure to begin or to commit is recorded in the handle.
    bool isOpen() const { return m_open; }
    bool commit();

  private:
    SQLHandle& m_handle;
    bool m_nested;
    bool m_open;
};

}  // namespace pvault
