#include "file_descriptor.h"

#include <unistd.h>

#include <array>
#include <utility>

namespace pvault {

bool FileDescriptor::readToEnd(std::string& bytes) const {
    std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t count = retryInterrupted([&] { return read(m_fd, buffer.data(), buffer.size()); });
        if (count <= 0) return count == 0;
        bytes.append(buffer.data(), count);
    }
}

bool FileDescriptor::readInto(std::string& bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = retryInterrupted([&] { return read(m_fd, bytes.data() + done, bytes.size() - done); });
        if (count < 0) return false;
        if (count == 0) break;
        done += size_t(count);
    }
    bytes.resize(done);
    return true;
}

bool FileDescriptor::writeAll(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t count = retryInterrupted([&] { return write(m_fd, bytes.data(), bytes.size()); });
        if (count <= 0) return false;
        bytes.remove_prefix(count);
    }
    return true;
}

bool FileDescriptor::close() {
    return m_fd >= 0 && ::close(std::exchange(m_fd, -1)) == 0;
}

}  // namespace pvault
