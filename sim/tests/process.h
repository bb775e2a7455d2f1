// Programs the tests start: lumora-sim itself, and for the window test Xvfb and xdotool.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sim::test {

// The program's path on PATH, or empty.
std::string findOnPath(const std::string& program);

struct Finished {
    int status = -1;         // the exit status; -1 when it did not exit normally
    std::string output;      // stdout and stderr together
    long peakResidentKb = 0; // the program's largest resident set
};

// Runs the program to its end with extra environment entries ("NAME=value").
Finished runProgram(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment = {});

// A program left running: its stdout read line by line, stderr passed through.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child(); // ends the program if it still runs

    // extraFd: a pipe the child writes to as that descriptor number (Xvfb's -displayfd), read
    // with readExtraLine.
    bool start(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment = {}, int extraFd = -1);
    // The next line, without its newline; nothing after the timeout or at the end.
    std::optional<std::string> readLine(int timeoutMs);
    std::optional<std::string> readExtraLine(int timeoutMs);
    // The exit status, waiting at most the timeout; -1 when it did not exit in time.
    int wait(int timeoutMs);
    void terminate();
    void signal(int number);
    int processId() const { return pid; }

private:
    int pid = -1;
    int out = -1;
    int extra = -1;
    std::string outBuffer;
    std::string extraBuffer;
    std::optional<std::string> readFrom(int fd, std::string& buffer, int timeoutMs);
};

} // namespace sim::test
