#include "pvault/sql_handle.h"

#include "fixtures.h"

namespace pvault {
namespace {

using namespace std::string_literals;

class Handle : public DatabaseTest {
  protected:
    Handle() {
        runScript(h, R"(
            CREATE TABLE Gain (GainID INTEGER NOT NULL UNIQUE, Iso INTEGER, Name TEXT, Data BLOB);
            INSERT INTO Gain VALUES (3, 200, 'c', NULL), (1, 100, 'a', x'410042'), (2, 200, 'b', x''))");
    }

    // The failure must be both returned and recorded.
    void expectFailure(int returned, int code) {
        EXPECT_EQ(returned, code);
        EXPECT_EQ(h.errorCode(), code);
        EXPECT_NE(h.errorMessage(), "ErrorMessageNotSet");
        h.clearError();
    }

    Strings names() { return h.getColumn("Gain", "Name"); }

    const StrMap types = {{"GainID", "INTEGER"}, {"Iso", "INTEGER"}, {"Name", "TEXT"}, {"Data", "BLOB"}};
    const Strings originalNames = {"a", "b", "c"};
    Strings columns = {"old"};
    Rows rows = Rows(1, Row{"old"});
};

TEST_F(Handle, KeepsTheLastFailureUntilCleared) {
    EXPECT_EQ(h.errorCode(), 0);
    EXPECT_EQ(h.query("SELECT * FROM Missing", columns, rows), SQLITE_ERROR);
    EXPECT_TRUE(columns.empty() && rows.empty());
    EXPECT_EQ(h.query(" -- nothing", columns, rows), 0);
    EXPECT_EQ(h.errorCode(), SQLITE_ERROR);
    EXPECT_EQ(h.errorMessage(), "no such table: Missing");

    h.clearError();
    EXPECT_EQ(h.errorCode(), 0);
    EXPECT_EQ(h.errorMessage(), "ErrorMessageNotSet");
    EXPECT_EQ(sqlite3_next_stmt(h.db(), nullptr), nullptr);
}

TEST_F(Handle, OpensWithATimeoutOrRecordsWhyNot) {
    SQLHandle unnamed("", false);
    EXPECT_EQ(unnamed.dbPath(), "DBPathNotSet");
    EXPECT_EQ(rowsOf(unnamed, "PRAGMA busy_timeout"), Rows(1, Row{"10000"}));
    EXPECT_EQ(SQLHandle(folder / "missing/test.db", false).errorCode(), SQLITE_CANTOPEN);
}

TEST_F(Handle, ReadsExactBytesInKeyOrder) {
    EXPECT_EQ(h.query("SELECT Data, Iso AS Speed FROM Gain WHERE GainID = 1", columns, rows), 0);
    EXPECT_EQ(columns, (Strings{"Data", "Speed"}));
    EXPECT_EQ(rows, Rows(1, Row{"A\0B"s, "100"}));

    EXPECT_EQ(h.listIds("Gain"), (Ints{1, 2, 3}));
    EXPECT_EQ(names(), originalNames);
    EXPECT_EQ(h.getAllRows("Gain"), (Rows{{"1", "100", "a", "A\0B"s}, {"2", "200", "b", ""}, {"3", "200", "c", ""}}));
    EXPECT_EQ(h.getRowById("Gain", 3), (Row{"3", "200", "c", ""}));
    EXPECT_EQ(h.getRowById("Gain", 4), Row{});
    EXPECT_EQ(h.getPairs("Gain", "Iso", "Name"), (StrMap{{"100", "a"}, {"200", "b"}}));
}

TEST_F(Handle, BlobsOfAUtf16FileAreNotTranscoded) {
    SQLHandle wide(folder / "wide.db", false);
    runScript(wide, "PRAGMA encoding = 'UTF-16'");
    EXPECT_EQ(rowsOf(wide, "SELECT x'41ff00', 'text'"), Rows(1, Row{"A\xff\0"s, "text"}));
}

TEST_F(Handle, SelectOneFillsOnlyTheKeysAskedFor) {
    StrMap out = {{"Name", "old"}};
    EXPECT_EQ(h.selectOne("Gain", {{"GainID", "9"}}, out, types), 0);
    EXPECT_EQ(out["Name"], "old");
    EXPECT_EQ(h.fetchOne("Gain", {{"GainID", "2"}, {"Iso", "200"}}, out, types), 0);
    EXPECT_EQ(out["Name"], "b");

    out["NoColumn"] = "kept";
    EXPECT_EQ(h.selectOne("Gain", {}, out, {}), 0);
    EXPECT_EQ(out, (StrMap{{"Name", "c"}, {"NoColumn", "kept"}}));
}

TEST_F(Handle, OnlyTheTypeBlobKeepsZeroBytes) {
    EXPECT_EQ(h.insert("Gain", {{"GainID", "4"}}, {{"Data", "x\0y"s}, {"Name", "x\0y"s}}, types), 0);
    EXPECT_EQ(h.getRowById("Gain", 4), (Row{"4", "", "x", "x\0y"s}));
    EXPECT_EQ(h.update("Gain", {{"GainID", "4"}}, {{"Data", "x\0y"s}}, {{"Data", "blob"}}), 0);
    EXPECT_EQ(h.getRowById("Gain", 4), (Row{"4", "", "x", "x"}));
}

TEST_F(Handle, UpdatesAndDeletesEveryMatchingRow) {
    EXPECT_EQ(h.update("Gain", {{"Iso", "200"}}, {{"Name", "z"}}, types), 0);
    EXPECT_EQ(names(), (Strings{"a", "z", "z"}));
    EXPECT_EQ(h.deleteRows("Gain", {{"Iso", "100"}, {"Name", "z"}}), 0);
    EXPECT_EQ(h.deleteRows("Gain", {{"Name", "z"}}), 0);
    EXPECT_EQ(names(), Strings{"a"});
}

TEST_F(Handle, UpsertUpdatesTheFirstMatchOrInserts) {
    EXPECT_EQ(h.upsert("Gain", {{"Iso", "200"}}, {{"Name", "first"}}, types), 0);
    EXPECT_EQ(h.upsert("Gain", {{"GainID", "7"}, {"Iso", "400"}}, {{"Name", "new"}}, types), 0);
    EXPECT_EQ(names(), (Strings{"a", "b", "first", "new"}));
    EXPECT_EQ(h.getRowById("Gain", 7), (Row{"7", "400", "new", ""}));
}

TEST_F(Handle, RefusesStatementsWithoutColumnsOrConditions) {
    StrMap none;
    expectFailure(h.selectOne("Gain", {}, none, types), 1);
    expectFailure(h.insert("Gain", {}, {}, types), 1);
    expectFailure(h.update("Gain", {}, {{"Name", "z"}}, types), 1);
    expectFailure(h.update("Gain", {{"Iso", "100"}}, {}, types), 1);
    expectFailure(h.deleteRows("Gain", {}), 1);
    EXPECT_EQ(names(), originalNames);
}

TEST_F(Handle, AValueWithoutATypeThrowsAndWritesNothing) {
    EXPECT_THROW(h.upsert("Gain", {{"GainID", "1"}}, {{"Name", "z"}}, {{"Iso", "INTEGER"}}), std::out_of_range);
    EXPECT_EQ(names(), originalNames);
    EXPECT_EQ(sqlite3_next_stmt(h.db(), nullptr), nullptr);
}

TEST_F(Handle, CreatesTablesAndIndexes) {
    ASSERT_EQ(h.createTable("Knee", {{"Y", "DECIMAL(10, 2)"}, {"X", "BLOB"}}), 0);
    EXPECT_EQ(h.listTables(), (Strings{"Gain", "Knee"}));
    EXPECT_EQ(h.listColumns("Knee"), (Strings{"KneeID", "Y", "X"}));
    EXPECT_EQ(h.getColumnTypes("Knee"), (StrMap{{"KneeID", "INTEGER"}, {"X", "BLOB"}, {"Y", "DECIMAL(10, 2)"}}));
    expectFailure(h.createTable("Knee", {}), 1);

    EXPECT_EQ(h.createIndex("byXY", "Knee", {}, true), 0);  // leaves the name free
    EXPECT_EQ(h.createIndex("byXY", "Knee", {"X", "Y"}, true), 0);
    EXPECT_EQ(h.insert("Knee", {{"X", "1"}, {"Y", "1"}}, {}, {}), 0);
    EXPECT_EQ(h.insert("Knee", {{"X", "1"}, {"Y", "2"}}, {}, {}), 0);
    expectFailure(h.insert("Knee", {{"X", "1"}, {"Y", "2"}}, {}, {}), SQLITE_CONSTRAINT_UNIQUE);
    EXPECT_EQ(h.listIds("Knee"), (Ints{1, 2}));
}

TEST_F(Handle, ATypeCannotChangeTheStatement) {
    for (const char* type : {"TEXT); --", "TEXT, Extra TEXT", "TEXT DEFAULT 'x'", "INT(1), Extra INT(1)"}) {
        expectFailure(h.createTable("Knee", {{"X", type}}), 1);
    }
    EXPECT_EQ(h.listTables(), Strings{"Gain"});
}

TEST_F(Handle, NamesAndValuesMayHoldAnyQuote) {
    const std::string odd = "Gain`\"']; DROP TABLE Gain; --";
    ASSERT_EQ(h.createTable(odd, {{odd, "TEXT"}}), 0);
    EXPECT_EQ(h.createIndex("by" + odd, odd, {odd}, false), 0);
    EXPECT_EQ(h.upsert(odd, {{odd + "ID", "5"}}, {{odd, odd}}, h.getColumnTypes(odd)), 0);
    EXPECT_EQ(h.getAllRows(odd), Rows(1, Row{"5", odd}));
    EXPECT_EQ(h.deleteRows(odd, {{odd, odd}}), 0);
    EXPECT_EQ(h.listIds(odd), Ints{});
    EXPECT_EQ(names(), originalNames);
}

TEST_F(Handle, ANameThatIsNoColumnIsAnError) {
    StrMap out = {{"Typo", ""}};
    expectFailure(h.selectOne("Gain", {}, out, types), 1);
    expectFailure(h.deleteRows("Gain", {{"Typo", "Typo"}}), 1);
    expectFailure(h.update("Gain", {{"Typo", "Typo"}}, {{"Name", "z"}}, types), 1);
    expectFailure(h.createIndex("byTypo", "Gain", {"Typo"}, false), 1);
    EXPECT_EQ(h.getColumn("Gain", "Typo"), Strings{});
    EXPECT_EQ(names(), originalNames);
}

TEST_F(Handle, ReportsAFailingStep) {
    expectFailure(h.createIndex("byIso", "Gain", {"Iso"}, true), SQLITE_CONSTRAINT_UNIQUE);
    EXPECT_EQ(h.createIndex("byIso", "Gain", {"Iso"}, false), 0);

    SQLHandle writer(path, false);
    runScript(writer, "BEGIN EXCLUSIVE");
    EXPECT_EQ(h.listIds("Gain"), Ints{});
    EXPECT_EQ(h.errorCode(), SQLITE_BUSY);
}

TEST_F(Handle, ReportsAFailingBinding) {
    sqlite3_limit(h.db(), SQLITE_LIMIT_LENGTH, 1000);
    const std::string tooLong(2000, 'x');
    StrMap out = {{"Iso", ""}};
    expectFailure(h.selectOne("Gain", {{"Name", tooLong}}, out, types), SQLITE_TOOBIG);
    expectFailure(h.update("Gain", {{"GainID", "1"}}, {{"Data", tooLong}, {"Name", "z"}}, types), SQLITE_TOOBIG);
    EXPECT_EQ(names(), originalNames);
}

TEST_F(Handle, UpsertStopsWhenItsSelectMeetsALock) {
    SQLHandle writer(path, false);
    runScript(writer, "BEGIN EXCLUSIVE");
    const auto unlockAndGiveUp = [](void* locker, int) {
        static_cast<SQLHandle*>(locker)->closeDB();
        return 0;
    };
    sqlite3_busy_handler(h.db(), unlockAndGiveUp, &writer);
    expectFailure(h.upsert("Gain", {{"Iso", "100"}}, {{"GainID", "9"}}, types), SQLITE_BUSY);
    EXPECT_EQ(h.listIds("Gain"), (Ints{1, 2, 3}));
}

TEST_F(Handle, AClosedHandleFailsWithoutRecording) {
    h.closeDB();
    EXPECT_EQ(h.db(), nullptr);
    StrMap out;
    EXPECT_EQ(h.query("SELECT 1", columns, rows), 1);
    EXPECT_EQ(columns, Strings{"old"});
    EXPECT_EQ(h.selectOne("Gain", {}, out, types), 1);
    EXPECT_EQ(h.insert("Gain", {}, {{"Untyped", ""}}, types), 1);
    EXPECT_EQ(h.deleteRows("Gain", {}), 1);
    EXPECT_EQ(h.switchMemory(false), 1);
    EXPECT_EQ(h.listIds("Gain"), Ints{});
    EXPECT_EQ(h.errorCode(), 0);
}

TEST_F(Handle, ChangesInMemoryReachTheFileOnSwitchingBack) {
    SQLHandle file(path, false);
    ASSERT_EQ(h.switchMemory(true), 0);
    EXPECT_EQ(h.deleteRows("Gain", {{"Iso", "200"}}), 0);
    EXPECT_EQ(h.switchMemory(true), 0);
    EXPECT_TRUE(h.isInMemory());
    EXPECT_EQ(file.listIds("Gain"), (Ints{1, 2, 3}));

    ASSERT_EQ(h.switchMemory(false), 0);
    EXPECT_FALSE(h.isInMemory());
    EXPECT_EQ(file.listIds("Gain"), Ints{1});
}

TEST_F(Handle, AFailedSwitchKeepsTheConnectionAndItsData) {
    SQLHandle writer(path, false);
    runScript(writer, "BEGIN EXCLUSIVE");
    expectFailure(h.switchMemory(true), SQLITE_BUSY);
    EXPECT_FALSE(h.isInMemory());
    runScript(writer, "COMMIT");

    ASSERT_EQ(h.switchMemory(true), 0);
    EXPECT_EQ(h.deleteRows("Gain", {{"Iso", "200"}}), 0);
    runScript(writer, "BEGIN EXCLUSIVE");
    expectFailure(h.switchMemory(false), SQLITE_BUSY);
    std::filesystem::remove_all(folder.path());
    expectFailure(h.switchMemory(false), SQLITE_CANTOPEN);
    EXPECT_TRUE(h.isInMemory());
    EXPECT_EQ(h.listIds("Gain"), Ints{1});
}

}  // namespace
}  // namespace pvault
