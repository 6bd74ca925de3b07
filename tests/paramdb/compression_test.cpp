/*
 * Covers the LZ4 helpers and setCompression, which converts the BLOB columns of a SQLite file to
 * blocks and back. The largest raw size is kept as a row of info_Property, and that number also
 * tells the state of the file: 0 means raw. Most tests take a snapshot of all values, convert, and
 * compare, because a conversion has to happen as a whole or leave the file as it was.
 */
#include "pvault/compression.h"

#include <lz4.h>

#include <climits>

#include "fixtures.h"

namespace pvault {
namespace {

TEST(Lz4, DecodesOnlyAValidBlockThatFits) {
    const std::string raw(100000, '\0');  // shrinks almost as far as a block can
    std::string block;
    compressorFor(0)(raw, block);
    const auto decoded = [](const std::string& in, int bound) {
        std::string out = "old";
        decompressorFor(bound)(in, out);
        return out;
    };
    EXPECT_EQ(decoded(block, 100000), raw);
    EXPECT_EQ(decoded(block, INT_MAX), raw);
    // The bound is a limit and not the exact size: INT_MAX works, while one byte too few or a
    // negative bound gives an empty result. Empty input is different, as it leaves the output
    // string alone.
    EXPECT_EQ(decoded(block, 99999), "");
    EXPECT_EQ(decoded(block, -1), "");
    EXPECT_EQ(decoded("\xff\xff", 100000), "");
    EXPECT_EQ(decoded("", 100000), "old");

    block = "old";
    lz4Compress("", block);
    EXPECT_EQ(block, "old");
    // The argument is the file's stored size: a file above 0 is already compressed and gets no
    // compressor, and a raw one gets no decompressor.
    EXPECT_FALSE(compressorFor(1));
    EXPECT_FALSE(decompressorFor(0));
}

class Compression : public DatabaseTest {
  protected:
    Compression() {
        // 4294967297 is 2^32 + 1, which a 32-bit id would turn into row 1. Text, the LONGBLOB
        // column and the column without a type are there to be left alone.
        runScript(h, R"(
            CREATE TABLE Curve (CurveID INTEGER PRIMARY KEY, A BLOB, B BLOB, Note TEXT, Other LONGBLOB);
            INSERT INTO Curve VALUES (1, zeroblob(90000), x'00ff', 'note', x'01'), (2, NULL, x'', NULL, NULL),
                                     (4294967297, randomblob(3000), NULL, NULL, NULL);
            CREATE TABLE NoBlobs (Anything);
            CREATE TABLE Lut (LutID INTEGER, Data BLOB);
            INSERT INTO Lut VALUES (1, randomblob(10)), (2, zeroblob(500)))");
    }

    // Tells NULL from empty, and text from BLOB.
    Rows snapshot() {
        return rowsOf(h, R"(SELECT quote(A), quote(B), quote(Note), quote(Other) FROM Curve
                            UNION ALL SELECT quote(Data), 0, 0, 0 FROM Lut)");
    }

    int sizeMax() { return uncompressedSizeMaxIfPresent(&h, h.listTables()); }

    // Needs a handle outside any transaction, because it ends by checking that none was left open.
    void expectRollback(bool uncompress, int code) {
        const Rows before = snapshot();
        const int sizeBefore = sizeMax();
        h.clearError();
        setCompression(&h, uncompress);
        EXPECT_EQ(h.errorCode(), code) << h.errorMessage();
        EXPECT_TRUE(snapshot() == before);
        EXPECT_EQ(sizeMax(), sizeBefore);
        EXPECT_TRUE(sqlite3_get_autocommit(h.db()));
    }
};

TEST_F(Compression, StoresPlainBlocksAndTheLargestSize) {
    const Strings raw = h.getColumn("Curve", "A");
    setCompression(&h, false);
    EXPECT_EQ(h.errorCode(), 0) << h.errorMessage();
    EXPECT_EQ(sizeMax(), 90000);
    EXPECT_LT(std::filesystem::file_size(path), 90000u);  // vacuumed

    const Strings blocks = h.getColumn("Curve", "A");
    for (const int i : {0, 2}) {
        std::string out(raw[i].size(), 'x');
        // Row 1 is NULL and skipped. Plain LZ4 decodes the others from their first byte, so no
        // header or length is stored before the block; the caller must know the size.
        EXPECT_EQ(LZ4_decompress_safe(blocks[i].data(), out.data(), blocks[i].size(), out.size()), std::ssize(out));
        EXPECT_TRUE(out == raw[i]);
    }
    EXPECT_EQ(h.getColumn("Curve", "Other")[0], "\x01");
}

TEST_F(Compression, RoundTripRestoresEveryValueAndRepeatsDoNothing) {
    const Rows original = snapshot();
    // Each repeated value must find the file already converted: a second compression would wrap
    // the blocks again, and the one true after it would not bring back the original.
    for (const bool uncompress : {true, false, false, true, true}) {
        setCompression(&h, uncompress);
        EXPECT_EQ(snapshot() == original, uncompress);
        EXPECT_EQ(getUncompressedSizeMax(&h, {}), uncompress ? 0 : 90000);
        EXPECT_EQ(h.errorCode(), 0) << h.errorMessage();
    }
}

TEST_F(Compression, AFileOfEmptyBlobsStillReadsAsRaw) {
    // Leaves the row with NULL and x'', so the largest size is 0, the same number that marks a raw
    // file.
    runScript(h, "DELETE FROM Lut; DELETE FROM Curve WHERE CurveID != 2");
    setCompression(&h, false);
    EXPECT_EQ(h.getAllRows("info_Property"), Rows(1, Row{"1", "UncompressedSizeMax", "0"}));
}

TEST_F(Compression, AnInvalidBlockStaysAndIsReported) {
    runScript(h, "UPDATE Curve SET B = x'ffff' WHERE CurveID = 1");
    const Rows expected = snapshot();
    setCompression(&h, false);
    // Once the file is compressed, the same two bytes are no longer a block that decodes.
    // Uncompressing keeps them and reports the error, yet restores the other values and sets the
    // size to 0.
    runScript(h, "UPDATE Curve SET B = x'ffff' WHERE CurveID = 1");

    setCompression(&h, true);
    EXPECT_EQ(h.errorCode(), SQLITE_CORRUPT);
    EXPECT_TRUE(snapshot() == expected);
    EXPECT_EQ(sizeMax(), 0);
}

TEST_F(Compression, RollsBackWhenARowOrThePropertyCannotBeWritten) {
    createInfoProperty(&h);
    for (const std::string event : {"UPDATE ON Lut WHEN old.LutID = 2", "INSERT ON info_Property"}) {
        // ABORT undoes one statement and leaves the transaction open, while ROLLBACK ends it from
        // within, so the clean-up has to cope with both. The table is created first because a
        // trigger needs it.
        for (const char* action : {"ABORT", "ROLLBACK"}) {
            runScript(h, "CREATE TRIGGER Stop BEFORE " + event + " BEGIN SELECT RAISE(" + action + ", 'no'); END");
            expectRollback(false, SQLITE_CONSTRAINT_TRIGGER);
            runScript(h, "DROP TRIGGER Stop");
        }
    }
}

TEST_F(Compression, RollsBackWhenARowHasNoIdOfItsOwn) {
    // The scripts add up: both rows get id 1, then NULL, then the column goes. In none of these
    // states can a single row be addressed for its update.
    for (const char* script :
         {"UPDATE Lut SET LutID = 1", "UPDATE Lut SET LutID = NULL", "ALTER TABLE Lut DROP LutID"}) {
        runScript(h, script);
        expectRollback(false, SQLITE_ERROR);
    }
}

TEST_F(Compression, RollsBackWhenTheFileIsLocked) {
    SQLHandle other(path, false);
    for (const char* lock : {"BEGIN IMMEDIATE", "BEGIN; SELECT * FROM Lut"}) {  // fails to begin, fails to commit
        runScript(other, lock);
        expectRollback(false, SQLITE_BUSY);
        runScript(other, "ROLLBACK");
    }
}

TEST_F(Compression, ANegativeSizeDoesNotRelabelTheFile) {
    setCompression(&h, false);
    // With -1 the file is neither raw nor decodable; setting it to 0 would pass blocks off as raw
    // data.
    setUncompressedSizeMax(&h, h.getColumnTypes("info_Property"), -1);
    expectRollback(true, SQLITE_CORRUPT);
}

TEST_F(Compression, InsideACallersTransactionUndoesOnlyItsOwnWork) {
    // The shared id makes the conversion fail. The caller's own update has to survive that, so
    // both rows still have id 1 and the transaction can go on to its COMMIT.
    runScript(h, "BEGIN; UPDATE Lut SET LutID = 1");
    const Rows original = snapshot();
    setCompression(&h, false);
    EXPECT_TRUE(snapshot() == original);
    EXPECT_EQ(h.listIds("Lut"), (Ints{1, 1}));

    runScript(h, "DELETE FROM Lut");
    setCompression(&h, false);
    runScript(h, "COMMIT");
    EXPECT_EQ(sizeMax(), 90000);
}

TEST_F(Compression, PropertyIsOneRowOfAnIndexedTable) {
    EXPECT_EQ(uncompressedSizeMaxIfPresent(&h, {"Curve"}), 0);
    EXPECT_EQ(h.errorCode(), 0);
    EXPECT_EQ(getUncompressedSizeMax(&h, {}), 0);

    createInfoProperty(&h);
    const StrMap types = h.getColumnTypes("info_Property");
    setUncompressedSizeMax(&h, types, 5);
    // The second call has to replace the value, not add a row.
    setUncompressedSizeMax(&h, types, 7);
    EXPECT_EQ(getUncompressedSizeMax(&h, types), 7);
    EXPECT_EQ(h.listIds("info_Property"), Ints{1});
    EXPECT_EQ(rowsOf(h, "SELECT name FROM pragma_index_info('index_info_Property')"),
              Rows(1, Row{"info_PropertyName"}));
    EXPECT_THROW(setUncompressedSizeMax(&h, {}, 9), std::out_of_range);
}

TEST_F(Compression, IgnoresANullHandle) {
    createInfoProperty(nullptr);
    setUncompressedSizeMax(nullptr, {}, 1);
    setCompression(nullptr, false);
    vacuum(nullptr);
    EXPECT_EQ(uncompressedSizeMaxIfPresent(nullptr, {"info_Property"}), 0);
}

}  // namespace
}  // namespace pvault
