#include "pvault/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <limits>
#include <memory>
#include <new>
#include <optional>

#include "file_descriptor.h"
#include "pvault/text.h"
#include "string_tools.h"

namespace pvault {
namespace {

struct CloseDirectory {
    void operator()(DIR* directory) const { closedir(directory); }
};

FileDescriptor openFile(const std::string& path, int flags) {
    return FileDescriptor(retryInterrupted([&] { return open(path.c_str(), flags | O_CLOEXEC, 0666); }));
}

int replaceContent(const std::string& path, std::string_view bytes) {
    FileDescriptor file = openFile(path, O_WRONLY | O_CREAT | O_TRUNC);
    return file.writeAll(bytes) && file.close() ? 0 : 1;
}

// A file is as long as seeking to its end says, so a device that never ends reads as its seek size (/dev/zero: empty).
// A pipe cannot seek, and an int cannot count 2 GiB or more. A folder opens, but holds no bytes to read.
std::optional<size_t> sizeBySeeking(int fd) {
    struct stat status = {};
    if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) return std::nullopt;
    const off_t end = lseek(fd, 0, SEEK_END);
    if (end < 0 || end > std::numeric_limits<int>::max() || lseek(fd, 0, SEEK_SET) != 0) return std::nullopt;
    return size_t(end);
}

}  // namespace

int readFile(const std::string& path, std::string& bytes) {
    const FileDescriptor file = openFile(path, O_RDONLY);
    const std::optional<size_t> size = sizeBySeeking(file.get());
    if (!size) return 1;
    std::string content;
    try {
        content.resize(*size);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    if (!file.readInto(content)) return 1;
    bytes = std::move(content);
    return 0;
}

int writeFile(const std::string& path, std::string_view bytes) {
    return bytes.empty() ? 1 : replaceContent(path, bytes);
}

int readCsv(const std::string& path, Rows& rows) {
    std::string text;
    if (readFile(path, text) != 0) return 1;
    try {
        Rows read;
        for (const std::string& line : splitLines(text)) read.push_back(line.empty() ? Row() : splitAt(',', line));
        rows = std::move(read);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

int writeCsv(const std::string& path, const Rows& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const Row& row : rows) lines.push_back(joinWith(",", row));
    return replaceContent(path, joinWith("\n", lines));
}

std::vector<std::string> listDirectory(const std::string& path) {
    const std::unique_ptr<DIR, CloseDirectory> directory(opendir(path.c_str()));
    if (!directory) return {};
    std::vector<std::string> names;
    while (const dirent* entry = readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

std::string extensionOf(std::string_view path) {
    const size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string replaceExtension(std::string_view path, std::string_view extension) {
    return std::string(path.substr(0, path.rfind('.'))).append(extension);
}

int parseRawName(std::string_view name, std::vector<int>& dims) {
    dims.resize(4);
    const size_t marker = name.find("__");
    if (!name.ends_with(".raw") || marker == std::string_view::npos) return 1;

    const bool hasSuffix = name.rfind("__") != marker;
    const std::array<std::string_view, 4> separators = {"x", "_", "_", hasSuffix ? "__" : "."};
    std::string_view rest = name.substr(marker + 2);
    for (size_t i = 0; i < separators.size(); ++i) {
        const size_t end = rest.find(separators[i]);
        if (end == std::string_view::npos) return 1;
        stringToInt(std::string(rest.substr(0, end)), dims[i]);
        rest.remove_prefix(end + separators[i].size());
    }
    return 0;
}

}  // namespace pvault
