// The fatal-signal report: only async-signal-safe calls in the handler (write, fsync, backtrace after a
// first call has loaded it, raise), on a stack of its own so a stack overflow is reported too.

#include "engine/platform/crash_report.h"

#include "engine/core/log.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

// The log's path, opened in the handler (open is async-signal-safe): the log may have moved aside since.
char g_logPath[4096] = {};
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV (invalid memory access)";
    case SIGBUS:
        return "SIGBUS (bus error)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGFPE:
        return "SIGFPE (arithmetic fault)";
    case SIGABRT:
        return "SIGABRT (aborted)";
    default:
        return "a fatal signal";
    }
}

void writeText(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t n = ::write(fd, text, left);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return;
        }
        text += n;
        left -= std::size_t(n);
    }
}

void report(int fd, int signal, void* const* frames, int count) {
    if (fd < 0) return;
    writeText(fd, "E fatal signal: ");
    writeText(fd, signalName(signal));
    writeText(fd, "; the game stops. Backtrace:\n");
    backtrace_symbols_fd(frames, count, fd);
    writeText(fd, "E end of the crash report\n");
    ::fsync(fd);
}

void onFatalSignal(int signal) {
    void* frames[64];
    int count = backtrace(frames, 64);
    int fd = g_logPath[0] ? ::open(g_logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644) : -1;
    report(fd, signal, frames, count);
    if (fd >= 0) ::close(fd);
    report(STDERR_FILENO, signal, frames, count);
    // The handler was reset on entry (SA_RESETHAND): the signal now ends the process as it would have.
    ::raise(signal);
}

} // namespace

bool installCrashReport(const std::string& logFile) {
    // The first call loads the unwinder, which must not happen inside the handler.
    void* warmUp[2];
    backtrace(warmUp, 2);
    static std::vector<char> altStack(std::size_t(64) * 1024);
    stack_t stack{};
    stack.ss_sp = altStack.data();
    stack.ss_size = altStack.size();
    ::sigaltstack(&stack, nullptr);
    bool opened = true;
    g_logPath[0] = '\0';
    if (!logFile.empty()) {
        int fd = ::open(logFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || logFile.size() >= sizeof g_logPath) {
            log::errorf("crash report: ", logFile, " cannot be opened (",
                        fd < 0 ? std::strerror(errno) : "path too long",
                        "); a crash is reported on stderr only");
            opened = false;
        } else {
            std::memcpy(g_logPath, logFile.c_str(), logFile.size() + 1);
        }
        if (fd >= 0) ::close(fd);
    }
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
    return opened;
}

} // namespace engine
