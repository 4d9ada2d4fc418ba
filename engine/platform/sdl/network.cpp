// Network reachability: any interface other than loopback that is up and running. On Linux the
// interfaces are read from /proc/net/dev and their flags asked of the kernel, into fixed buffers: the
// check runs as a run starts, and getifaddrs would allocate a list each time.

#include "engine/platform/network.h"

#if defined(__unix__) || defined(__APPLE__)
#include <ifaddrs.h>
#include <net/if.h>
#endif
#if defined(__linux__)
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

#if defined(__unix__) || defined(__APPLE__)
bool upAndNotLoopback(unsigned flags) {
    return (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
}

bool anyInterfaceListed() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next)
        found = upAndNotLoopback(i->ifa_flags) && i->ifa_addr != nullptr;
    freeifaddrs(list);
    return found;
}
#endif

#if defined(__linux__)
// /proc/net/dev: two heading lines, then "  name: counters..." per interface. Empty when it cannot be
// read (some phones hide it), so the caller asks getifaddrs instead.
enum class Answer { Yes, No, Unknown };

Answer anyInterfaceInProc() {
    int file = ::open("/proc/net/dev", O_RDONLY | O_CLOEXEC);
    if (file < 0) return Answer::Unknown;
    int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        ::close(file);
        return Answer::Unknown;
    }
    Answer answer = Answer::No;
    char buffer[4096];
    std::size_t held = 0; // bytes of an unfinished line carried to the next read
    int line = 0;
    bool reading = true;
    while (reading && answer == Answer::No) {
        ssize_t got = ::read(file, buffer + held, sizeof buffer - held);
        if (got <= 0) {
            reading = false;
            if (held == 0) break;
            got = 0;
            buffer[held++] = '\n'; // the last line, unterminated
        }
        std::size_t end = held + std::size_t(got), start = 0;
        for (std::size_t i = 0; i < end && answer == Answer::No; ++i) {
            if (buffer[i] != '\n') continue;
            if (++line > 2) {
                const char* colon = static_cast<const char*>(std::memchr(buffer + start, ':', i - start));
                const char* name = buffer + start;
                while (name < colon && *name == ' ')
                    ++name;
                if (colon && colon > name && std::size_t(colon - name) < IFNAMSIZ) {
                    ifreq request{};
                    std::memcpy(request.ifr_name, name, std::size_t(colon - name));
                    if (::ioctl(probe, SIOCGIFFLAGS, &request) == 0 &&
                        upAndNotLoopback(static_cast<unsigned short>(request.ifr_flags)))
                        answer = Answer::Yes;
                }
            }
            start = i + 1;
        }
        held = end - start;
        if (held == sizeof buffer) held = 0; // a line longer than the buffer names no interface
        std::memmove(buffer, buffer + start, held);
    }
    ::close(probe);
    ::close(file);
    return answer;
}
#endif

} // namespace

bool NetworkReachability::reachable() const {
    if (m_forcedOffline) return false;
#if defined(__linux__)
    if (Answer answer = anyInterfaceInProc(); answer != Answer::Unknown) return answer == Answer::Yes;
    return anyInterfaceListed();
#elif defined(__unix__) || defined(__APPLE__)
    return anyInterfaceListed();
#else
    return true; // platforms without interface listing are taken as online
#endif
}

} // namespace engine
