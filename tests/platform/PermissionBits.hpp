#pragma once
// Runs a piece of a test where permission bits hold, also for the super-user. Root reads and writes
// past them through two capabilities; a child process that gives those up meets a file of mode 0 or
// a folder of mode 0500 as any other owner does, so the faults those bits cause are tested under root
// too (the checks run as root in CI) rather than skipped.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace quorvel::testing {

// Takes the capabilities that override read, write and search permissions out of every set of this
// process: its effective set and also its permitted one, which access() would otherwise raise again.
inline bool dropPermissionOverrides() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    const unsigned overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    for (auto& set : data) {
        set.effective &= ~overrides;
        set.permitted &= ~overrides;
        set.inheritable &= ~overrides;
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

// The text `work` returns, computed under permission bits: in this process for an ordinary user, in
// a child without the overrides for root. Absent when the child could not be made or gave no answer.
template <typename Work>
std::optional<std::string> underPermissionBits(Work work) {
    if (::geteuid() != 0) return work();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]), ::close(pipeEnds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (!dropPermissionOverrides()) ::_exit(2);
        const std::string answer = work();
        for (std::size_t done = 0; done < answer.size();) {
            const ssize_t n = ::write(pipeEnds[1], answer.data() + done, answer.size() - done);
            if (n <= 0) ::_exit(3);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return answer;
}

} // namespace quorvel::testing
