#include "fixtures.h"
#include "pvault/compression.h"
#include "pvault/handle_factory.h"
#include "pvault/handle_functions.h"

namespace pvault {
namespace {

class SingleMode : public DatabaseTest {
  protected:
    // No table ascends in the order it is searched in.
    SQLHandle openSingle() {
        runScript(h, R"(
            CREATE TABLE db_Gain (db_GainID INTEGER, db_GainName TEXT, Iso INTEGER);
            INSERT INTO db_Gain VALUES (10, 'ten', 100), (1, 'one', 100), (2, 'two', 200);
            CREATE TABLE Gain_ParamMap (Gain_ParamMapID INTEGER PRIMARY KEY, db_Iso, Comment, db_Mode, Result);
            INSERT INTO Gain_ParamMap VALUES (1, 800, 'x', 1, 'a'), (2, 100, 'x', 2, 'b'), (3, 100, '7', 1, 'c'),
                                             (4, 100, 'x', 1, 'd'), (5, 100, 'y', 2, 'e');
            CREATE TABLE db_Both_ParamMap AS SELECT 2 AS db_Both_ParamMapID, 1 AS db_Iso, 'f' AS Result;
            CREATE TABLE Plain_ParamMap AS SELECT 1 AS Plain_ParamMapID;
            CREATE TABLE Gain_ParamMapCreator AS SELECT 1 AS Gain_ParamMapCreatorID, 1 AS db_Iso;
            CREATE TABLE db_Empty (db_EmptyID);
            CREATE TABLE other AS SELECT 1 AS otherID, 'one' AS otherName)");
        return {path, true};
    }

    // The cell found, or "miss".
    std::string find(const std::string& table, const StrMap& where, const std::string& column) {
        StrMap out = {{column, "miss"}, {"NoColumn", "kept"}};
        const int code = single.fetchOne(table, where, out, {});
        EXPECT_EQ(code, out[column] == "miss" ? 1 : 0);
        EXPECT_EQ(out["NoColumn"], "kept");
        return out[column];
    }

    SQLHandle single = openSingle();
};

TEST_F(SingleMode, AnswersOnlyAFullSelectOfAParameterTable) {
    Strings columns;
    Rows rows;
    for (const char* sql :
         {"SELECT * FROM Gain_ParamMapCreator", "SELECT * FROM Plain_ParamMap", "SELECT * FROM db_Gain"}) {
        EXPECT_EQ(single.fetch(sql, columns, rows), 0) << sql;
    }
    for (const char* sql : {"SELECT * FROM other", "SELECT * FROM db_Gain;", "select * from db_Gain", "SELECT"}) {
        EXPECT_EQ(single.fetch(sql, columns, rows), 1) << sql;
    }
    EXPECT_EQ(columns, (Strings{"db_GainID", "db_GainName", "Iso"}));
    EXPECT_EQ(rows, (Rows{{"10", "ten", "100"}, {"1", "one", "100"}, {"2", "two", "200"}}));
    EXPECT_EQ(single.errorCode(), 0);
}

TEST_F(SingleMode, FindsRowsByTheirId) {
    const StrMap cases = {{"1", "one"}, {"2", "two"}, {"10", "ten"}, {"0", "miss"}, {"3", "miss"}, {"11", "miss"}};
    for (const auto& [id, name] : cases) EXPECT_EQ(find("db_Gain", {{"db_GainID", id}}, "db_GainName"), name);
    EXPECT_EQ(find("db_Gain", {{"Iso", "200"}}, "db_GainName"), "miss");
    EXPECT_EQ(find("db_Both_ParamMap", {{"db_Both_ParamMapID", "2"}, {"db_Iso", "9"}}, "Result"), "f");
}

TEST_F(SingleMode, FindsParameterMapRowsByTheSpanOfTheirDbColumns) {
    const std::pair<StrMap, const char*> cases[] = {
        {{{"db_Iso", "800"}, {"db_Mode", "1"}, {"Gain_ParamMapID", "9"}, {"Result", "9"}, {"Typo", "9"}}, "a"},
        {{{"db_Iso", "100"}, {"db_Mode", "2"}}, "b"},  // the first of two equivalent rows
        {{{"db_Iso", "100"}, {"db_Mode", "1"}, {"Comment", "7"}}, "c"},
        {{{"db_Iso", "100"}, {"db_Mode", "1"}}, "d"},
        {{{"db_Iso", "800"}}, "miss"},
    };
    for (const auto& [where, result] : cases) EXPECT_EQ(find("Gain_ParamMap", where, "Result"), result);
}

TEST_F(SingleMode, CannotSearchOtherTables) {
    for (const std::string table : {"Plain_ParamMap", "Gain_ParamMapCreator", "db_Empty", "other", "db_Missing"}) {
        EXPECT_EQ(find(table, {{table + "ID", "1"}, {"db_Iso", "1"}}, table + "ID"), "miss") << table;
    }
}

TEST_F(SingleMode, HandleFunctionsReadTheCache) {
    const Strings tables = h.listTables();
    runScript(h, "DROP TABLE db_Gain");
    closeDB(&single);

    EXPECT_EQ(listTables(&single), tables);
    EXPECT_EQ(listColumns(&single, "db_Gain"), (Strings{"db_GainID", "db_GainName", "Iso"}));
    EXPECT_EQ(getAllRows(&single, "db_Gain").size(), 3u);
    EXPECT_EQ(idNameMap(&single, "db_Gain"), (StrMap{{"1", "one"}, {"2", "two"}, {"10", "ten"}}));
    EXPECT_EQ(getPairs(&single, "db_Gain", "Iso", "db_GainName"), (StrMap{{"100", "one"}, {"200", "two"}}));

    EXPECT_EQ(getPairs(&single, "db_Gain", "Iso", "Typo"), StrMap{});
    EXPECT_EQ(idNameMap(&single, "other"), StrMap{});
    EXPECT_EQ(listColumns(&single, "other"), Strings{});
    EXPECT_EQ(getAllRows(&single, "other"), Rows{});
    EXPECT_EQ(getColumnTypes(&single, "db_Gain"), StrMap{});
}

TEST_F(SingleMode, NeverWritesOrRecords) {
    const Strings tables = h.listTables();
    EXPECT_EQ(db(&single), nullptr);
    EXPECT_EQ(execute(&single, "DROP TABLE other"), 1);
    EXPECT_EQ(switchMemory(&single, 1), 1);
    createInfoProperty(&single);
    setCompression(&single, false);
    EXPECT_EQ(h.listTables(), tables);
    EXPECT_EQ(single.errorCode(), 0);
}

TEST_F(SingleMode, AFileThatCannotBeOpenedGivesAnEmptyHandle) {
    SQLHandle broken(folder / "missing/test.db", true);
    EXPECT_NE(broken.errorCode(), 0);
    EXPECT_EQ(listTables(&broken), Strings{});
}

using Factory = DatabaseTest;

TEST_F(Factory, GivesPrivateHandlesUnlessPathAndFlagAskForTheSharedOne) {
    const std::string sharedPath = folder / "ParameterDB.db";
    SQLHandle* handles[3] = {};
    createHandle(&handles[0], sharedPath + ".bak");
    createPrivateHandle(&handles[1], sharedPath);
    ASSERT_EQ(handleFlags(), 0x20);
    setHandleFlags(~0x20);
    createHandle(&handles[2], sharedPath);
    setHandleFlags(0x20);

    for (SQLHandle*& handle : handles) {
        EXPECT_FALSE(handle->isSingle());
        destroyHandle(&handle);
        EXPECT_EQ(handle, nullptr);
        destroyHandle(&handle);
    }
}

TEST_F(Factory, LeavesNullAndFilledSlotsAlone) {
    SQLHandle* slot = &h;
    for (const auto create : {createHandle, createPrivateHandle}) {
        create(&slot, path);
        create(nullptr, path);
    }
    destroyHandle(nullptr);
    EXPECT_EQ(slot, &h);
}

}  // namespace
}  // namespace pvault
