/*
 * Starts the local server as a child process, learns its address from the child's standard output
 * and ends it again. Start makes a pipe, forks, and reads lines until one holds an acceptable
 * loopback address. From then on a detached thread empties the pipe through a descriptor of its
 * own. The object owns the process id and the pipe's read end, with -1 meaning that it owns none,
 * and its destructor stops and reaps the child.
 */
#include "app/LocalServerProcess.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Vesk {

namespace {

// The closing space belongs to the prefix: the address is taken from directly after it.
constexpr std::string_view LISTENING = "listening on ";

/// The child's side: die with the parent, write to the pipe, become the server. Only async-signal-safe calls here.
[[noreturn]] void RunChild(pid_t parent, int output, char* const* argv) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The death signal is only sent for a death after the request. If the parent was already gone
    // by then, the child has a new parent and the ids differ.
    if (::getppid() != parent) {
        ::_exit(1);  // the parent died before the request took hold
    }
    ::dup2(output, STDOUT_FILENO);
    ::close(output);
    ::execv(argv[0], argv);
    ::_exit(127);
}

/// Reads lines from `fd` until one announces the address, the pipe closes or the time is up.
std::optional<std::string> AwaitListening(int fd, double seconds, std::string& error) {
    // A steady clock keeps the limit right when the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string pending;
    std::array<char, 512> buffer{};
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        // The rest is cut to whole milliseconds, so 0.4 ms left counts as time up.
        if (left <= 0) {
            error = "the local server did not say where it listens in time";
            return std::nullopt;
        }
        pollfd watch{fd, POLLIN, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // A poll that ran out of time returns 0 and goes back to the deadline check, which sets
        // the error.
        if (ready <= 0) {
            continue;
        }
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // A count of 0 is the end of the pipe: no process holds its write end any more.
        if (count <= 0) {
            error = "the local server ended before it listened";
            return std::nullopt;
        }
        pending.append(buffer.data(), static_cast<size_t>(count));
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (auto url = LocalServerProcess::ListeningUrl(line)) {
                return url;
            }
        }
    }
}

}  // namespace

std::optional<std::string> LocalServerProcess::ListeningUrl(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (!line.starts_with(LISTENING)) {
        return std::nullopt;
    }
    const std::string_view url = line.substr(LISTENING.size());
    constexpr std::string_view LOOPBACK = "http://127.0.0.1:";
    // The size test is needed for a missing port: searching an empty text for a non-digit finds
    // nothing, so it would pass as a number.
    if (!url.starts_with(LOOPBACK) || url.size() == LOOPBACK.size() ||
        url.substr(LOOPBACK.size()).find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(url);
}

std::optional<LocalServerProcess> LocalServerProcess::Start(const std::filesystem::path& program,
                                                            const std::filesystem::path& dataFolder,
                                                            std::string& error) {
    // Checked before the fork because a failed exec in the child would reach the parent only as a
    // server that ended early.
    if (::access(program.c_str(), X_OK) != 0) {
        error = "the local server program is missing: " + program.string();
        return std::nullopt;
    }
    std::error_code made;
    std::filesystem::create_directories(dataFolder, made);
    std::filesystem::permissions(dataFolder, std::filesystem::perms::owner_all, made);

    std::array<int, 2> pipeEnds{};
    // Close-on-exec keeps both ends out of the server program. The copy that the child makes onto
    // its standard output does not inherit the flag, so that one stays open.
    if (::pipe2(pipeEnds.data(), O_CLOEXEC) != 0) {
        error = std::string("cannot start the local server: ") + std::strerror(errno);
        return std::nullopt;
    }
    // Port 0 leaves the choice to the system, so the real port is known only from the announced
    // line.
    std::vector<std::string> arguments = {program.string(), "--data", dataFolder.string(), "--port", "0"};
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        // These pointers lead into `arguments`, which must stay unchanged until the fork. The list
        // is built beforehand because the child may not allocate memory.
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // Taken before the fork, so the child can compare it with its parent's id.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("cannot start the local server: ") + std::strerror(errno);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(pipeEnds[0]);
        RunChild(parent, pipeEnds[1], argv.data());
    }
    ::close(pipeEnds[1]);
    // The parent has closed its write end by now; otherwise a server that died early would never
    // show as the end of the pipe and the full time would be waited.
    std::optional<std::string> url = AwaitListening(pipeEnds[0], START_SECONDS, error);
    // Made before the address is checked, so that the child and the pipe have an owner on both
    // ways out.
    LocalServerProcess process(pid, pipeEnds[0], url.value_or(""));
    if (!url) {
        return std::nullopt;  // the destructor stops the child
    }
    // The server may go on writing; drain the pipe so it never blocks on a full one. The thread ends when the pipe
    // closes, which happens when the child ends.
    const int fd = ::dup(process._output);
    if (fd >= 0) {
        // The thread holds its own descriptor by value and never touches the object, which may be
        // moved or destroyed while the thread runs.
        std::thread([fd] {
            std::array<char, 512> sink{};
            while (true) {
                const ssize_t count = ::read(fd, sink.data(), sink.size());
                if (count < 0 && errno == EINTR) {
                    continue;
                }
                if (count <= 0) {
                    break;
                }
            }
            ::close(fd);
        }).detach();
    }
    return process;
}

LocalServerProcess::LocalServerProcess(pid_t pid, int output, std::string url)
    : _pid(pid), _output(output), _url(std::move(url)) {}

// The source is left with -1 for both, so its destructor neither stops the server nor closes the
// pipe that the new object now owns.
LocalServerProcess::LocalServerProcess(LocalServerProcess&& other) noexcept
    : _pid(std::exchange(other._pid, -1)), _output(std::exchange(other._output, -1)), _url(std::move(other._url)) {}

LocalServerProcess::~LocalServerProcess() {
    Stop();
}

void LocalServerProcess::Stop() {
    if (_pid > 0) {
        ::kill(_pid, SIGTERM);
        // A server that does not end within two seconds is ended for good.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        int status = 0;
        // Zero means that the child still runs. Its id, once it is reaped, or -1 on an error ends
        // the loop.
        while (::waitpid(_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(_pid, SIGKILL);
                ::waitpid(_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Once reaped, the id may be given to another process, so it must not be signalled again.
        // This also makes a second call do nothing.
        _pid = -1;
    }
    if (_output >= 0) {
        ::close(_output);
        _output = -1;
    }
}

}  // namespace Vesk
