/*
 * Starts a child program in its own process group and reads time, memory, CPU use and logged
 * numbers from the system and from files. The constructor records the start time and the pid, and
 * `Stop()` signals and reaps through that pid, also from the destructor. The measuring functions
 * keep no state: `ProcessTree` yields pids that `ResidentMebibytes` and `CpuSeconds` add up from
 * /proc, where a process that has gone counts as zero. `WaitForNumber` polls `Numbers` against the
 * same monotonic clock that stamps the start.
 */
#include "bench/Programs.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Vesk::Bench {

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

Program::Program(const std::vector<std::string>& arguments,
                 const std::vector<std::pair<std::string, std::string>>& environment,
                 const std::filesystem::path& log) {
    std::vector<std::string> variables;
    for (char** each = environ; *each != nullptr; ++each) {
        const std::string variable = *each;
        bool replaced = false;
        for (const auto& [name, value] : environment) {
            replaced = replaced || variable.starts_with(name + "=");
        }
        // An inherited variable that the caller also sets is dropped, so the child sees one value
        // for it. The "=" in the comparison keeps longer names apart: "HOME" replaces "HOME=/x"
        // but leaves "HOMEDIR=/y".
        if (!replaced) {
            variables.push_back(variable);
        }
    }
    for (const auto& [name, value] : environment) {
        std::string variable = name;
        variable += '=';
        variable += value;
        variables.push_back(std::move(variable));
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size());
    for (const std::string& each : arguments) {
        // argv and envp only borrow the strings' storage, so `arguments` and `variables` must stay
        // unchanged until the spawn below has returned.
        argv.push_back(const_cast<char*>(each.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(variables.size());
    for (std::string& each : variables) {
        envp.push_back(each.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order they were added: stdout is the log by now, so stderr joins it
    // and shares one file offset.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own pid. `Stop()` relies on that when it
    // signals `-_pid`.
    posix_spawnattr_setpgroup(&attributes, 0);
    _started = MonotonicNanoseconds();
    pid_t pid = -1;
    // The path is taken as given, without a PATH search. On failure `_pid` stays -1, so
    // `Running()` is false and `Stop()` does nothing.
    if (posix_spawn(&pid, argv[0], &files, &attributes, argv.data(), envp.data()) == 0) {
        _pid = pid;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
}

Program::~Program() {
    (void)Stop();
}

bool Program::Stop() {
    if (_pid <= 0) {
        return false;
    }
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child lives; a child that has already ended is
    // reaped here and gives its pid.
    const bool wasRunning = waitpid(_pid, &status, WNOHANG) == 0;
    if (wasRunning) {
        kill(-_pid, SIGTERM);
        // Up to 50 waits of 100 ms: the program has about five seconds to end by itself before the
        // kill.
        for (int i = 0; i < 50 && waitpid(_pid, &status, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    // Whatever the group still holds (a server the game started) goes too.
    kill(-_pid, SIGKILL);
    (void)waitpid(_pid, &status, 0);
    // Forgetting the pid makes a second call, such as the destructor's, return at once instead of
    // signalling a number the system may have reused.
    _pid = -1;
    return wasRunning;
}

std::vector<pid_t> ProcessTree(pid_t root) {
    std::vector<pid_t> tree{root};
    // The list is its own queue: children are appended while it is walked, giving parents before
    // their children. An index is needed because push_back may move the elements.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const std::string task = "/proc/" + std::to_string(tree[i]) + "/task";
        std::error_code error;
        for (const auto& thread : std::filesystem::directory_iterator(task, error)) {
            // The kernel lists children under the thread that created them, so reading the main
            // thread's file alone would miss some.
            std::ifstream children(thread.path() / "children");
            pid_t child = 0;
            while (children >> child) {
                tree.push_back(child);
            }
        }
    }
    return tree;
}

double ResidentMebibytes(const std::vector<pid_t>& processes) {
    long pages = 0;
    for (pid_t each : processes) {
        std::ifstream statm("/proc/" + std::to_string(each) + "/statm");
        long size = 0;
        long resident = 0;
        // Both figures are in pages, total size first. With 4096-byte pages, 25600 resident pages
        // make 100 MiB; a page shared by two processes is counted for both.
        if (statm >> size >> resident) {
            pages += resident;
        }
    }
    return static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double CpuSeconds(const std::vector<pid_t>& processes) {
    long long ticks = 0;
    for (pid_t each : processes) {
        std::ifstream stat("/proc/" + std::to_string(each) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The name in parentheses may hold spaces; the fields after it are fixed.
        const auto close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        // Skipping ") " makes the state the first word read, which is field 3; user and system
        // ticks are fields 14 and 15. At 100 ticks a second, 250 ticks give 2.5 seconds.
        std::istringstream fields(line.substr(close + 2));
        std::string field;
        long long user = 0;
        long long system = 0;
        for (int index = 3; fields >> field; ++index) {
            if (index == 14) {
                user = std::atoll(field.c_str());
            } else if (index == 15) {
                system = std::atoll(field.c_str());
                break;
            }
        }
        ticks += user + system;
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::vector<long long> Numbers(const std::filesystem::path& file, const std::string& key) {
    std::vector<long long> numbers;
    std::ifstream in(file);
    std::string name;
    long long value = 0;
    // Reading goes by pairs of word and integer, not by lines, and stops at the first pair that
    // does not fit. A file that cannot be opened gives an empty list.
    while (in >> name >> value) {
        if (name == key) {
            numbers.push_back(value);
        }
    }
    return numbers;
}

// `count` must be at least 1, as it indexes the result. The file is read once even when `seconds`
// is 0, and reread from the start on each try.
std::optional<long long> WaitForNumber(const std::filesystem::path& file, const std::string& key, double seconds,
                                       std::size_t count) {
    const long long end = MonotonicNanoseconds() + static_cast<long long>(seconds * 1e9);
    do {
        const std::vector<long long> numbers = Numbers(file, key);
        if (numbers.size() >= count) {
            return numbers[count - 1];
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (MonotonicNanoseconds() < end);
    return std::nullopt;
}

double LoadAverage() {
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

}  // namespace Vesk::Bench
