#pragma once

#include <cerrno>
#include <string>
#include <string_view>

namespace pvault {

// Repeats a system call for as long as a signal interrupts it.
template <typename Call>
auto retryInterrupted(Call call) {
    auto result = call();
    while (result == -1 && errno == EINTR) result = call();
    return result;
}

// Owns an open file or one end of a pipe. Every operation fails on the descriptor -1 of a failed open.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    int get() const { return m_fd; }

    // Appends to `bytes`.
    bool readToEnd(std::string& bytes) const;
    // Reads as much as `bytes` holds, and shortens it to what came before end of file.
    bool readInto(std::string& bytes) const;
    bool writeAll(std::string_view bytes) const;

    // Some file systems report a failed write only here.
    bool close();

  private:
    int m_fd;
};

}  // namespace pvault
