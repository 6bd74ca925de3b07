// Running commands, and probing hosts and devices.
#pragma once

#include <string>
#include <vector>

namespace pvault {

// Runs `command` through /bin/sh, so it must be trusted. Returns its standard output and standard error together.
// `status` is the exit code, or -1 when the command could not be started or was ended by a signal.
std::string runShellStatus(const std::string& command, int& status);
std::string runShell(const std::string& command);

// Pings once and waits a second. Anything but a plain host name or address gives false without running ping.
bool hostReachable(const std::string& host);

// The serials that "adb devices" lists as "device" or "offline".
std::vector<std::string> listAdbDevices();

}  // namespace pvault
