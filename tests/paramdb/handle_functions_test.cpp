#include "pvault/handle_functions.h"

#include "fixtures.h"

namespace pvault {
namespace {

class HandleFunctions : public DatabaseTest {
  protected:
    HandleFunctions() {
        runScript(h, R"(
            CREATE TABLE Gain (GainID INTEGER PRIMARY KEY, GainName TEXT, GainComment TEXT, X_all_ParamID TEXT,
                               OtherName TEXT, DateModified TEXT);
            INSERT INTO Gain VALUES (1, 'day', 'bright', '4 5', 'x', '2023-01-02'), (2, 'night', '', '', '', '2023'))");
        types = getColumnTypes(&h, "Gain");
    }

    StrMap types;
};

TEST_F(HandleFunctions, DriveAReadWriteHandle) {
    const StrMap kneeTypes = {{"X", "TEXT"}};
    EXPECT_EQ(switchMemory(&h, 2), 0);  // only the lowest bit counts
    EXPECT_FALSE(isInMemory(&h));
    EXPECT_EQ(createTable(&h, "Knee", {{"X", "TEXT"}}), 0);
    EXPECT_EQ(createIndex(&h, "byX", "Knee", {"X"}, true), 0);
    EXPECT_EQ(insert(&h, "Knee", {{"KneeID", "4"}}, {{"X", "a"}}, kneeTypes), 0);
    EXPECT_EQ(upsert(&h, "Knee", {{"KneeID", "5"}}, {{"X", "b"}}, kneeTypes), 0);
    EXPECT_EQ(update(&h, "Knee", {{"X", "b"}}, {{"X", "c"}}, kneeTypes), 0);
    EXPECT_EQ(getColumn(&h, "Knee", "X"), (Strings{"a", "c"}));
    EXPECT_EQ(deleteRows(&h, "Knee", {{"X", "a"}}), 0);
    EXPECT_EQ(listIds(&h, "Knee"), Ints{5});
    EXPECT_EQ(getAllRows(&h, "Knee"), Rows(1, getRowById(&h, "Knee", 5)));
    EXPECT_EQ(listColumns(&h, "Knee"), (Strings{"KneeID", "X"}));
    EXPECT_EQ(listTables(&h), (Strings{"Gain", "Knee"}));

    EXPECT_EQ(execute(&h, "INSERT INTO Knee (X) VALUES ('c')"), SQLITE_CONSTRAINT_UNIQUE);
    EXPECT_EQ(errorCode(&h), SQLITE_CONSTRAINT_UNIQUE);
    clearError(&h);
    EXPECT_EQ(errorMessage(&h), "ErrorMessageNotSet");

    EXPECT_EQ(userValue(&h), 0);
    setUserValue(&h, 7);
    closeDB(&h);
    EXPECT_EQ(db(&h), nullptr);
    EXPECT_EQ(userValue(&h), 7);
    EXPECT_EQ(dbPath(&h), path);
}

TEST_F(HandleFunctions, CheckColumnsOnlyWhileTheTypesAreUnknown) {
    StrMap found;
    Strings absent = {"old"};
    checkColumns(&h, "Gain", {{"GainID", ""}, {"Mode", ""}}, {{"GainName", ""}, {"Iso", ""}}, found, absent);
    EXPECT_EQ(found, types);
    checkColumns(&h, "Gain", {}, {}, found, absent);
    found.clear();
    h.closeDB();
    checkColumns(&h, "Gain", {}, {}, found, absent);
    EXPECT_EQ(absent, (Strings{"Mode", "Iso"}));
}

TEST_F(HandleFunctions, UpsertByIdNeedsSomethingToWrite) {
    upsertById(&h, "Gain", 2, {{"GainName", "dusk"}}, types);
    upsertById(&h, "Gain", 5, {{"GainName", "dawn"}}, types);
    upsertById(&h, "Gain", 6, {}, types);
    upsertById(&h, "Gain", 6, {{"GainName", "untyped"}}, {});
    upsertById(&h, "", 6, {{"GainName", "nowhere"}}, types);
    upsertById(nullptr, "Gain", 6, {{"GainName", "nowhere"}}, types);
    EXPECT_EQ(idNameMap(&h, "Gain"), (StrMap{{"1", "day"}, {"2", "dusk"}, {"5", "dawn"}}));
    EXPECT_EQ(h.errorCode(), 0);
}

TEST_F(HandleFunctions, SelectsTheTextColumnsOfARow) {
    StrMap out = {{"old", ""}};
    selectTextColumnsById(&h, "Gain", 1, out, types);
    selectTextColumnsById(&h, "Gain", 2, out, {});
    selectTextColumnsById(nullptr, "Gain", 2, out, types);
    EXPECT_EQ(out, (StrMap{{"GainName", "day"}, {"GainComment", "bright"}, {"X_all_ParamID", "4 5"}}));

    selectTextColumnsById(&h, "Gain", 9, out, types);
    EXPECT_EQ(out, (StrMap{{"GainName", ""}, {"GainComment", ""}, {"X_all_ParamID", ""}}));
    selectTextColumnsById(&h, "Gain", 1, out, {{"OtherName", "TEXT"}});
    EXPECT_EQ(out, StrMap{});
    EXPECT_EQ(h.errorCode(), 0);
}

TEST_F(HandleFunctions, LatestDateSkipsTablesWithoutTheColumn) {
    runScript(h, R"(CREATE TABLE Knee AS SELECT 1 AS KneeID, '2023-01-10' AS DateModified;
                    CREATE TABLE Undated AS SELECT 1 AS UndatedID)");
    EXPECT_EQ(latestDateModified(&h, {"Gain"}), "2023-01-02");
    EXPECT_EQ(latestDateModified(&h, {"Undated", "Knee", "Gain"}), "2023-01-10");
    EXPECT_EQ(latestDateModified(nullptr, {"Gain"}), "");
}

}  // namespace
}  // namespace pvault
