#include "pvault/containers.h"

#include "fixtures.h"
#include "pvault/column_maps.h"

namespace pvault {
namespace {

const StrMap kMap = {{"b", "2"}, {"a", "1"}};

TEST(Containers, PairRowsKeepTheLastValueOfAKey) {
    EXPECT_EQ(mapToPairRows(kMap), (Rows{Row{"a", "1"}, Row{"b", "2"}}));
    EXPECT_EQ(rowsToPairMap({Row{"a", "0"}, Row{"short"}, Row{"b", "2", "extra"}, Row{"a", "1"}}), kMap);
}

TEST(Containers, ZippedListsKeepTheFirstValueOfAKey) {
    Strings keys = {"old"};
    Strings values = {"old"};
    splitMap(kMap, keys, values);
    EXPECT_EQ(keys, (Strings{"a", "b"}));
    EXPECT_EQ(values, (Strings{"1", "2"}));

    StrMap map = {{"old", ""}};
    zipToMap({"a", "b", "a", "unpaired"}, {"1", "2", "3"}, map);
    EXPECT_EQ(map, kMap);
}

TEST(Containers, TwoRowsMergeIntoAMapWhenEquallyLong) {
    Rows rows(3, Row{"old"});
    mapToTwoRows(kMap, rows);
    EXPECT_EQ(rows, (Rows{Row{"a", "b"}, Row{"1", "2"}}));

    StrMap map = {{"a", "old"}, {"z", "kept"}};
    twoRowsToMap(rows, map);
    twoRowsToMap({Row{"a", "b"}, Row{"7", "8", "9"}}, map);
    twoRowsToMap({Row{"a"}}, map);
    EXPECT_EQ(map, (StrMap{{"a", "1"}, {"b", "2"}, {"z", "kept"}}));
}

TEST(Containers, ChunksOnlyAListThatDividesEvenly) {
    const Strings list = {"a", "b", "c", "d"};
    EXPECT_EQ(chunkRows(list, 2), (Rows{Row{"a", "b"}, Row{"c", "d"}}));
    EXPECT_EQ(flattenRows(chunkRows(list, 2)), list);
    for (const int n : {3, 0, -2}) EXPECT_EQ(chunkRows(list, n), Rows(1, list)) << n;
    EXPECT_EQ(chunkRows({}, 2), Rows{});
    EXPECT_EQ(chunkRows({}, 0), Rows(1));
}

TEST(Containers, HandlesRaggedRows) {
    const Rows rows = {Row{"a", "b"}, Row{}, Row{"c", "d", "dropped"}};
    EXPECT_EQ(transposeRows(rows), (Rows{{"a", "", "c"}, {"b", "", "d"}}));
    EXPECT_EQ(transposeRows({Row{}, Row{"a"}}), Rows{});
    EXPECT_EQ(transposeRows({}), Rows{});
    EXPECT_EQ(firstCells(rows), (Strings{"a", "", "c"}));
}

TEST(Containers, OrdersPreferredColumnsFirst) {
    EXPECT_EQ(columnOrder({"B", "A"}, {"A", "B", "Z"}), (Ints{1, 0, 2}));
    EXPECT_EQ(columnOrder({"B", "absent", "B"}, {"A", "B", "Z"}), (Ints{1, 0, 2}));
    EXPECT_EQ(columnOrder({"B"}, {"A", "B", "A"}), (Ints{1, 2, 0}));
    EXPECT_EQ(columnOrder({}, {"A"}), Ints{});
    EXPECT_EQ(columnOrder({"A"}, {}), Ints{});
}

TEST(ColumnMaps, KnowTheKeyColumn) {
    StrMap where = {{"old", ""}};
    makeIdWhere(where, "Gain", -3);
    EXPECT_EQ(where, (StrMap{{"GainID", "-3"}}));
    EXPECT_TRUE(isKeyOnlyWhere("Gain", where));
    EXPECT_FALSE(isKeyOnlyWhere("Other", where));

    where["Iso"] = "100";
    EXPECT_FALSE(isKeyOnlyWhere("Gain", where));
    EXPECT_EQ(keysToEmptyMap("Gain", where), (StrMap{{"Iso", ""}}));
}

TEST(ColumnMaps, CompareAndEraseKeys) {
    StrMap a = {{"Iso", "100"}, {"Mode", ""}};
    StrMap b = {{"Mode", ""}, {"Shift", ""}};
    EXPECT_TRUE(hasNonEmpty(a, "Iso"));
    EXPECT_FALSE(hasNonEmpty(a, "Mode"));
    EXPECT_FALSE(hasNonEmpty(a, "Shift"));
    EXPECT_EQ(keysNotIn({{"Iso", ""}, {"Gain", ""}}, a, b), (Strings{"Mode", "Mode", "Shift"}));
    EXPECT_EQ(keysMissing(a, b, {}), Strings{"Iso"});
    EXPECT_EQ(keysMissing(a, b, {"Iso"}), Strings{});

    eraseKeys({"Mode", "absent"}, a, b);
    EXPECT_EQ(a, (StrMap{{"Iso", "100"}}));
    EXPECT_EQ(b, (StrMap{{"Shift", ""}}));
}

}  // namespace
}  // namespace pvault
