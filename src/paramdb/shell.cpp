#include "pvault/shell.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "file_descriptor.h"
#include "string_tools.h"

namespace pvault {
namespace {

// Runs between fork and exec, where another thread may have held the allocator's lock: it must not allocate.
[[noreturn]] void becomeProgram(const char* program, const char* const* arguments, int output) {
    for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
        dup2(output, stream);
        fcntl(stream, F_SETFD, 0);  // dup2 leaves close-on-exec set if the pipe itself got this number
    }
    execvp(program, const_cast<char* const*>(arguments));
    _exit(127);
}

int waitForExitCode(pid_t child) {
    int status = 0;
    if (retryInterrupted([&] { return waitpid(child, &status, 0); }) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `arguments` ends with a null pointer.
std::string runProgram(const char* program, const char* const* arguments, int& status) {
    status = -1;
    int ends[2];
    // Close-on-exec, or a program that another thread starts now would keep this pipe open.
    if (pipe2(ends, O_CLOEXEC) != 0) return {};
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);

    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) becomeProgram(program, arguments, writeEnd.get());

    writeEnd.close();
    std::string output;
    readEnd.readToEnd(output);
    readEnd.close();
    status = waitForExitCode(child);
    return output;
}

bool isPlainHost(const std::string& host) {
    const auto allowed = [](char c) { return isLetterOrDigit(c) || c == '.' || c == '-' || c == ':'; };
    const bool looksLikeOption = host.starts_with('-');
    return !host.empty() && !looksLikeOption && std::ranges::all_of(host, allowed);
}

}  // namespace

std::string runShellStatus(const std::string& command, int& status) {
    const char* const arguments[] = {"sh", "-c", command.c_str(), nullptr};
    return runProgram("/bin/sh", arguments, status);
}

std::string runShell(const std::string& command) {
    int status = 0;
    return runShellStatus(command, status);
}

bool hostReachable(const std::string& host) {
    if (!isPlainHost(host)) return false;
    const char* const arguments[] = {"ping", "-c", "1", "-W", "1", host.c_str(), nullptr};
    int status = 0;
    return runProgram("ping", arguments, status).find("ttl=") != std::string::npos;
}

// Finds the matches of "(\S+)\s+(device|offline)\n".
std::vector<std::string> listAdbDevices() {
    const std::string output = runShell("adb devices");
    std::vector<std::string> serials;
    std::string_view rest = output;
    for (std::string_view word = takeWord(rest); !word.empty(); word = takeWord(rest)) {
        if (takeToken(rest, "device\n") || takeToken(rest, "offline\n")) serials.emplace_back(word);
    }
    return serials;
}

}  // namespace pvault
