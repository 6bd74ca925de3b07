#include "pvault/files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>

#include "fixtures.h"

namespace pvault {
namespace {

// Runs `check` in a child that may map 256 MiB beyond what it has and run for 20 seconds, so that a read that never
// ends fails there and not on the machine. True when the check held.
bool holdsInABoundedChild(const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t limit = pages * sysconf(_SC_PAGESIZE) + (rlim_t{256} << 20);
        const rlimit memory = {limit, limit};
        setrlimit(RLIMIT_AS, &memory);
        alarm(20);
        try {
            _exit(check() ? 0 : 1);
        } catch (...) {
            _exit(2);  // and not into the test runner
        }
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Writes to the FIFO for as long as it lives, reopening it for every reader.
class EndlessWriter {
  public:
    explicit EndlessWriter(const std::string& fifo) : m_pid(fork()) {
        if (m_pid != 0) return;
        signal(SIGPIPE, SIG_IGN);
        alarm(60);
        const std::string chunk(65536, 'x');
        for (;;) {
            const int fd = open(fifo.c_str(), O_WRONLY);
            while (fd >= 0 && write(fd, chunk.data(), chunk.size()) > 0) {
            }
            close(fd);
        }
    }
    bool started() const { return m_pid > 0; }

    EndlessWriter(const EndlessWriter&) = delete;
    EndlessWriter& operator=(const EndlessWriter&) = delete;
    ~EndlessWriter() {
        if (m_pid <= 0) return;  // -1 would signal every process
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }

  private:
    pid_t m_pid;
};

// Whether both readers refuse the path and leave their output as it was.
bool isRefused(const std::string& path) {
    std::string bytes = "old";
    Rows rows(1, Row{"old"});
    return readFile(path, bytes) == 1 && bytes == "old" && readCsv(path, rows) == 1 && rows == Rows(1, Row{"old"});
}

class Files : public testing::Test {
  protected:
    std::string content() const {
        std::string bytes = "old";
        EXPECT_EQ(readFile(path, bytes), 0);
        return bytes;
    }

    TempFolder folder;
    const std::string path = folder / "file";
};

TEST_F(Files, WriteReplacesTheContentUnlessItIsEmpty) {
    const std::string bytes = std::string(10000, '\0') + "\r\n\xff";
    ASSERT_EQ(writeFile(path, bytes), 0);
    EXPECT_EQ(content(), bytes);
    EXPECT_EQ(writeFile(path, "short"), 0);
    EXPECT_EQ(writeFile(path, ""), 1);
    EXPECT_EQ(content(), "short");
}

TEST_F(Files, CsvHasNoQuotingOrTrimming) {
    ASSERT_EQ(writeFile(path, "a,b,\n\n\"c, d\"\r\n"), 0);
    Rows rows(1, Row{"old"});
    ASSERT_EQ(readCsv(path, rows), 0);
    EXPECT_EQ(rows, (Rows{Row{"a", "b", ""}, Row{}, Row{"\"c", " d\"\r"}}));

    ASSERT_EQ(writeCsv(path, rows), 0);
    EXPECT_EQ(content(), "a,b,\n\n\"c, d\"\r");
    ASSERT_EQ(writeCsv(path, {}), 0);
    EXPECT_EQ(content(), "");
}

TEST_F(Files, ReportAFailedOpenReadOrWrite) {
    Rows rows(1, Row{"old"});
    std::string bytes = "old";
    for (const std::string& unreadable : {path, folder.path()}) {  // a folder opens, but cannot be read
        EXPECT_EQ(readFile(unreadable, bytes), 1);
        EXPECT_EQ(readCsv(unreadable, rows), 1);
    }
    EXPECT_EQ(bytes, "old");
    EXPECT_EQ(rows, Rows(1, Row{"old"}));

    for (const std::string& unwritable : {folder / "missing/file", std::string("/dev/full")}) {
        EXPECT_EQ(writeFile(unwritable, "x"), 1);
        EXPECT_EQ(writeCsv(unwritable, rows), 1);
    }
}

TEST_F(Files, ReadsARegularFileByteForByte) {
    std::string bytes(300007, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 131 % 251);
    ASSERT_EQ(writeFile(path, bytes), 0);
    EXPECT_EQ(content(), bytes);
}

TEST_F(Files, ReadOnlyWhatLiesBeforeTheEndThatSeekingFinds) {
    EXPECT_TRUE(holdsInABoundedChild([] {
        std::string bytes = "old";
        Rows rows(1, Row{"old"});
        return readFile("/dev/zero", bytes) == 0 && bytes.empty() && readCsv("/dev/zero", rows) == 0 && rows.empty();
    }));

    const std::string fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const EndlessWriter writer(fifo);
    ASSERT_TRUE(writer.started());
    EXPECT_TRUE(holdsInABoundedChild([&] { return isRefused(fifo); }));

    // Sparse, so that it takes no room; an int cannot count its bytes.
    ASSERT_EQ(writeFile(path, "x"), 0);
    std::filesystem::resize_file(path, uintmax_t{1} << 31);
    EXPECT_TRUE(holdsInABoundedChild([&] { return isRefused(path); }));
}

TEST_F(Files, ListsADirectoryWithoutItsDotEntries) {
    ASSERT_EQ(writeFile(path, "x"), 0);
    ASSERT_EQ(writeFile(folder / ".hidden", "x"), 0);
    Strings names = listDirectory(folder.path());
    std::ranges::sort(names);
    EXPECT_EQ(names, (Strings{".hidden", "file"}));
    EXPECT_EQ(listDirectory(folder / "missing"), Strings{});
}

TEST(FileNames, ExtensionStartsAtTheLastDotOfThePath) {
    EXPECT_EQ(extensionOf("a.tar.gz"), ".gz");
    EXPECT_EQ(extensionOf("v1.2/file"), ".2/file");
    EXPECT_EQ(extensionOf("file"), "");
    EXPECT_EQ(replaceExtension("a.tar.gz", ".xz"), "a.tar.xz");
    EXPECT_EQ(replaceExtension("file", "csv"), "filecsv");
}

TEST(FileNames, RawNameGivesFourFieldsOrThoseReadSoFar) {
    const std::tuple<const char*, int, Ints> cases[] = {
        {"prefix__640x480_10_2.raw", 0, {640, 480, 10, 2}}, {"x_1.a__640x480_10_2__take.7.raw", 0, {640, 480, 10, 2}},
        {"prefix__640x480_8.raw", 1, {640, 480, 9, 0}},     {"prefix__640x480_10_2.RAW", 1, {9, 9, 9, 0}},
        {"prefix_640x480_10_2.raw", 1, {9, 9, 9, 0}},       {"", 1, {9, 9, 9, 0}},
    };
    for (const auto& [name, result, expected] : cases) {
        Ints dims = {9, 9, 9};
        EXPECT_EQ(parseRawName(name, dims), result) << name;
        EXPECT_EQ(dims, expected) << name;
    }
}

}  // namespace
}  // namespace pvault
