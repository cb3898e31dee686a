#pragma once

// Other programs a case starts and watches from outside, as a player's machine would see them: started in a process
// group of their own (so that ending one ends whatever it started), their memory and CPU time read from the system.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace Vesk::Bench {

class Program {
public:
    /// Starts `arguments` (the first names the program) with `environment` added to this process's own, its output
    /// sent to `log`. `started` is the monotonic clock, in nanoseconds, just before the start.
    Program(const std::vector<std::string>& arguments,
            const std::vector<std::pair<std::string, std::string>>& environment, const std::filesystem::path& log);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Running() const { return _pid > 0; }
    pid_t Pid() const { return _pid; }
    long long StartedNanoseconds() const { return _started; }
    /// Ends the whole group: a request first, then a kill. Whether the program had still been running.
    bool Stop();

private:
    pid_t _pid = -1;
    long long _started = 0;
};

/// The monotonic clock in nanoseconds: the same clock in every process of the machine.
long long MonotonicNanoseconds();
/// The process and every process below it.
std::vector<pid_t> ProcessTree(pid_t root);
/// Resident memory in MiB, and the CPU seconds used so far (user and system), of the given processes together.
double ResidentMebibytes(const std::vector<pid_t>& processes);
double CpuSeconds(const std::vector<pid_t>& processes);
/// The numbers after `key` on the lines of `file` that start with it ("key 123"), in order.
std::vector<long long> Numbers(const std::filesystem::path& file, const std::string& key);
/// Waits up to `seconds` until `file` holds `count` such lines; the last of them.
std::optional<long long> WaitForNumber(const std::filesystem::path& file, const std::string& key, double seconds,
                                       std::size_t count = 1);
/// The machine's load average over the last minute.
double LoadAverage();

}  // namespace Vesk::Bench
