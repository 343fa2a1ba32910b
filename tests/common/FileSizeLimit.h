// A child process under a file-size limit (as `ulimit -f` sets one): the
// test's process is forked, without a new program, so that the child runs
// the program's own code as it stands, with the signal dispositions the
// program's application object gave the process. The limit holds in the
// child alone. Or the same limit on the test's own process, for as long as
// an object lives.
#pragma once

#include <cerrno>
#include <cstdio>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Limits the size of every file the process writes to `bytes`.
inline bool limitFileSize(rlim_t bytes)
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = bytes;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// A file-size limit on the test's own process while it lives; the program
// ignores the signal of a write beyond it, and the write fails.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        limitFileSize(bytes);
    }
    ~ScopedFileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_before); }
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;

private:
    rlimit m_before{};
};

// Runs `body` in a child process and gives its answer: body's result (0 to
// 99), 100 for an exception out of body, 128 plus the number of the signal
// that ended the child, or -1 when no child could be made or waited for.
inline int inChildProcess(const std::function<int()> &body)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        int answer = 100;
        try {
            answer = body();
        } catch (...) {
        }
        // Without the parent's clean-up: its files and windows are the
        // parent's.
        ::_exit(answer);
    }
    if (child < 0)
        return -1;
    int status = 0;
    // Only an interrupted wait is tried again: any other failure (the child
    // already reaped, as a SIGCHLD handler set to ignore would do) never
    // changes by waiting.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace testsupport
