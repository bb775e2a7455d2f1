/*
 * Starts programs with fork and execve and collects what they write through pipes. runProgram
 * blocks until the program has closed its output and ended, while Child leaves it running and
 * reads lines against a deadline. Both go through spawn, and both close their copy of the write
 * end afterwards, since a pipe reports its end only when no writer is left. In Child, pid, out and
 * extra are -1 when there is nothing to signal, wait for or close.
 */
#include "sim/tests/process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace sim::test {

namespace {

// Extra entries replace inherited ones of the same name: with "DISPLAY=:5" given, an inherited
// "DISPLAY=:0" is left out, so the child never sees two.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> result(extra);
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        bool overridden = false;
        for (const std::string& e : extra) {
            overridden = overridden || e.substr(0, e.find('=')) == name;
        }
        if (!overridden) {
            result.push_back(text);
        }
    }
    return result;
}

// The pointers lead into the strings themselves, so the vector must outlive them unchanged. execve
// needs the closing null.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

// Forks and execs; the child's stdout (and stderr when joined) goes to outWrite.
int spawn(std::vector<std::string> arguments, const std::vector<std::string>& environment,
          int outWrite, bool joinStderr, int extraWrite, int extraFd) {
    // All memory is allocated before the fork, so the child makes only plain system calls. That
    // matters if another thread held the allocator's lock at the fork.
    std::vector<std::string> env = mergedEnvironment(environment);
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(env);
    int pid = fork();
    if (pid == 0) {
        dup2(outWrite, STDOUT_FILENO);
        if (joinStderr) {
            dup2(outWrite, STDERR_FILENO);
        }
        if (extraWrite >= 0) {
            dup2(extraWrite, extraFd);
        }
        // In a process group of its own, the child does not get the terminal's Ctrl-C along with
        // the tests.
        setpgid(0, 0);
        // execve does not search PATH, so the first argument must be a path. It returns only on
        // failure; _exit then ends the child without running the parent's exit handlers or
        // flushing its copied buffers.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

} // namespace

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        std::string folder = folders.substr(start, end == std::string::npos ? end : end - start);
        std::string candidate = folder + "/" + program;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return "";
}

Finished runProgram(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment) {
    Finished result;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.output = "pipe failed";
        return result;
    }
    int pid = spawn(arguments, environment, pipeFds[1], true, -1, -1);
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n = 0;
    // The output is drained before the wait: a program that fills the pipe would otherwise block
    // on its write while the parent waited for it to end.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) {
            result.output.append(buffer, static_cast<size_t>(n));
        }
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakResidentKb = usage.ru_maxrss;
    return result;
}

bool Child::start(const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, int extraFd) {
    int outFds[2];
    int extraFds[2] = {-1, -1};
    if (pipe2(outFds, O_CLOEXEC) != 0 || (extraFd >= 0 && pipe(extraFds) != 0)) {
        return false;
    }
    if (extraFd >= 0) {
        // The extra pipe is made without O_CLOEXEC because dup2 of a descriptor onto its own
        // number leaves that flag set, and exec would close it. Only the reading end is marked
        // here.
        fcntl(extraFds[0], F_SETFD, FD_CLOEXEC);
    }
    pid = spawn(arguments, environment, outFds[1], false, extraFds[1], extraFd);
    close(outFds[1]);
    out = outFds[0];
    if (extraFd >= 0) {
        close(extraFds[1]);
        extra = extraFds[0];
    }
    return pid > 0;
}

std::optional<std::string> Child::readFrom(int fd, std::string& buffer, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        // Buffered text comes first, so lines that arrived in one read are handed out by later
        // calls, even with a timeout of 0. A last line without a newline stays in the buffer.
        size_t newline = buffer.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffer.substr(0, newline);
            buffer.erase(0, newline + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (fd < 0 || left <= 0) {
            return std::nullopt;
        }
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, and the time left decides whether to
        // stop.
        if (poll(&p, 1, static_cast<int>(left)) <= 0) {
            continue;
        }
        char chunk[1024];
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) {
            return std::nullopt;
        }
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

std::optional<std::string> Child::readLine(int timeoutMs) {
    return readFrom(out, outBuffer, timeoutMs);
}

std::optional<std::string> Child::readExtraLine(int timeoutMs) {
    return readFrom(extra, extraBuffer, timeoutMs);
}

int Child::wait(int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (pid > 0) {
        int status = 0;
        int done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // Once the child is reaped its number may be reused, so forgetting it keeps later
            // signals from reaching a stranger. A second wait returns -1.
            pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

void Child::terminate() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        // wait also gives -1 for a child that SIGTERM killed, but pid is then already -1; only a
        // child still running gets SIGKILL.
        if (wait(5000) < 0 && pid > 0) {
            kill(pid, SIGKILL);
            wait(5000);
        }
        pid = -1;
    }
}

void Child::signal(int number) {
    if (pid > 0) {
        kill(pid, number);
    }
}

void Child::closeOutput() {
    if (out >= 0) {
        close(out);
        out = -1;
    }
}

Child::~Child() {
    terminate();
    if (out >= 0) {
        close(out);
    }
    if (extra >= 0) {
        close(extra);
    }
}

} // namespace sim::test
