#include "pvault/files.h"

#include <algorithm>

#include "fixtures.h"

namespace pvault {
namespace {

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
