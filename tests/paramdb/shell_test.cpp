#include "pvault/shell.h"

#include <sys/time.h>

#include <csignal>

#include "fixtures.h"
#include "pvault/files.h"

namespace pvault {
namespace {

// Puts a folder of stand-in programs first on PATH.
class Shell : public testing::Test {
  protected:
    Shell() { setenv("PATH", (folder.path() + ":" + m_oldPath).c_str(), 1); }
    ~Shell() override { setenv("PATH", m_oldPath.c_str(), 1); }

    void install(const std::string& program, const std::string& script) {
        ASSERT_EQ(writeFile(folder / program, "#!/bin/sh\n" + script + "\n"), 0);
        std::filesystem::permissions(folder / program, std::filesystem::perms::owner_all);
    }

    Strings devicesListedIn(const std::string& output) {
        EXPECT_EQ(writeFile(folder / "adb.out", output), 0);
        install("adb", R"([ "$*" = devices ] && cat "$0.out")");
        return listAdbDevices();
    }

    TempFolder folder;

  private:
    const std::string m_oldPath = std::getenv("PATH");
};

TEST_F(Shell, CollectsBothStreamsAndTheExitStatus) {
    int status = 0;
    EXPECT_EQ(runShellStatus("echo out; echo err >&2; exit 3", status), "out\nerr\n");
    EXPECT_EQ(status, 3);
    EXPECT_EQ(runShellStatus("kill -KILL $$", status), "");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(runShell("head -c 200000 /dev/zero"), std::string(200000, '\0'));
}

TEST_F(Shell, SignalsInterruptNeitherTheReadNorTheWait) {
    struct sigaction interrupt = {};  // without SA_RESTART
    struct sigaction previous = {};
    interrupt.sa_handler = [](int) {};
    sigaction(SIGALRM, &interrupt, &previous);
    const itimerval every5ms = {{0, 5000}, {0, 5000}};
    setitimer(ITIMER_REAL, &every5ms, nullptr);

    int status = 0;
    EXPECT_EQ(runShellStatus("sleep 0.05; echo late; exec >&- 2>&-; sleep 0.05; exit 4", status), "late\n");
    EXPECT_EQ(status, 4);

    const itimerval off = {};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
}

TEST_F(Shell, HostIsReachableWhenPingPrintsAReply) {
    install("ping", R"([ "$*" = "-c 1 -W 1 cam-1.lab" ] && echo "64 bytes: ttl=64" && exit 1; echo "0 received")");
    EXPECT_TRUE(hostReachable("cam-1.lab"));
    EXPECT_FALSE(hostReachable("cam-2.lab"));
}

TEST_F(Shell, OnlyAPlainHostReachesPing) {
    install("ping", R"(touch "$0.ran"; echo ttl=64)");
    for (const char* host : {"", "-f", "a b", "a;b", "$(b)", "a\n"}) EXPECT_FALSE(hostReachable(host)) << host;
    EXPECT_FALSE(std::filesystem::exists(folder / "ping.ran"));
    EXPECT_TRUE(hostReachable("fe80::1"));
}

TEST_F(Shell, ListsDevicesThatAreOnlineOrOffline) {
    EXPECT_EQ(devicesListedIn("List of devices attached\nA1\tdevice\nB2\tunauthorized\n10.0.0.2:5555  offline\n"
                              "C3\tdevice usb:1\nD4device\nE5\tdevice"),
              (Strings{"A1", "10.0.0.2:5555"}));
    EXPECT_EQ(devicesListedIn("A1 device\ndevice\ndevice\n"), (Strings{"A1", "device"}));
}

TEST_F(Shell, ListsDevicesAmongMegabyteWords) {
    const std::string word(1 << 20, 'x');
    EXPECT_TRUE(devicesListedIn(word + "\n" + word + "y\tdevice\n" + word) == Strings{word + "y"});
}

}  // namespace
}  // namespace pvault
