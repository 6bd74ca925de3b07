#include <atomic>
#include <latch>
#include <thread>

#include "fixtures.h"
#include "pvault/handle_factory.h"
#include "pvault/handle_functions.h"
#include "pvault/handshake.h"

namespace pvault {
namespace {

constexpr int kThreads = 6;

template <typename Work>
void runTogether(Work work) {
    std::latch start(kThreads);
    std::vector<std::jthread> threads(kThreads);
    for (int i = 0; i < kThreads; ++i) {
        threads[i] = std::jthread([&, i] {
            start.arrive_and_wait();
            work(i);
        });
    }
}

void useSharedHandle(SQLHandle* h, int id) {
    StrMap out = {{"db_GainName", ""}};
    EXPECT_EQ(h->fetchOne("db_Gain", {{"db_GainID", std::to_string(id)}}, out, {}), 0);
    EXPECT_EQ(out["db_GainName"], id == 1 ? "day" : "night");
    EXPECT_EQ(idNameMap(h, "db_Gain").size(), 2u);
    EXPECT_EQ(execute(h, "SELECT * FROM db_Gain"), 0);

    // What fails must not write to the handle either.
    EXPECT_EQ(deleteRows(h, "db_Gain", {}), 1);
    EXPECT_EQ(latestDateModified(h, {"db_Gain"}), "");
    closeDB(h);
    EXPECT_EQ(errorCode(h), 0);
}

using SharedHandleThreads = DatabaseTest;

// The shared handle lasts as long as the process, so no other test may ask for it.
TEST_F(SharedHandleThreads, AllPathsGetOneHandleAndReadItAtOnce) {
    runScript(h, R"(CREATE TABLE db_Gain (db_GainID INTEGER, db_GainName TEXT);
                    INSERT INTO db_Gain VALUES (2, 'night'), (1, 'day'))");
    const auto pathOf = [&](int thread) { return folder / (std::to_string(thread) + "ParameterDB.db"); };
    for (int i = 0; i < kThreads; ++i) std::filesystem::copy_file(path, pathOf(i));

    std::vector<SQLHandle*> seen(kThreads);
    runTogether([&](int thread) {
        for (int round = 0; round < 200; ++round) {
            SQLHandle* slot = nullptr;
            createHandle(&slot, pathOf(thread));
            useSharedHandle(slot, 1 + round % 2);
            if (round == 0) seen[thread] = slot;
            destroyHandle(&slot);
            EXPECT_EQ(slot, nullptr);
        }
    });
    EXPECT_EQ(seen, std::vector<SQLHandle*>(kThreads, seen[0]));
}

TEST(HandshakeThreads, EveryTokenPostedIsTakenOnce) {
    Handshake* handshake = nullptr;
    createHandshake(&handshake);
    post(*handshake);
    createHandshake(&handshake);
    ASSERT_TRUE(handshake->full);
    take(*handshake);

    std::atomic<int> postsBegun = 0;
    std::atomic<int> takesDone = 0;
    runTogether([&](int thread) {
        for (int round = 0; round < 200; ++round) {
            if (thread % 2 == 0) {
                ++postsBegun;
                post(*handshake);
            } else {
                take(*handshake);
                const int taken = ++takesDone;
                EXPECT_LE(taken, postsBegun.load());
            }
        }
    });
    EXPECT_FALSE(handshake->full);

    destroyHandshake(&handshake);
    EXPECT_EQ(handshake, nullptr);
}

}  // namespace
}  // namespace pvault
