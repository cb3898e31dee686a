#pragma once

// The game's own local server, run as a child process on a free loopback port. The child ends when the game does,
// however the game ends: it is told to at a normal exit, and the system stops it when the game's process dies (the
// child asks for a signal on its parent's death). Start it before any thread is made: it forks.

#include <filesystem>
#include <optional>
#include <string>

#include <sys/types.h>

namespace Vesk {

class LocalServerProcess {
public:
    /// How long the server may take to say where it listens.
    static constexpr double START_SECONDS = 15.0;

    /// Starts `program` with its data in `dataFolder` and waits for its "listening on" line. Nothing, with the reason
    /// in `error` (one line), when it cannot start or does not say where it listens in time.
    static std::optional<LocalServerProcess> Start(const std::filesystem::path& program,
                                                   const std::filesystem::path& dataFolder, std::string& error);

    LocalServerProcess(LocalServerProcess&& other) noexcept;
    LocalServerProcess& operator=(LocalServerProcess&&) = delete;
    LocalServerProcess(const LocalServerProcess&) = delete;
    LocalServerProcess& operator=(const LocalServerProcess&) = delete;
    /// Stops the server and waits for it.
    ~LocalServerProcess();

    /// "http://127.0.0.1:PORT", as the server announced it.
    const std::string& Url() const { return _url; }
    pid_t Pid() const { return _pid; }

    /// The address in a "listening on" line; none for any other line.
    static std::optional<std::string> ListeningUrl(std::string_view line);

private:
    LocalServerProcess(pid_t pid, int output, std::string url);
    void Stop();

    pid_t _pid = -1;
    int _output = -1;  // the read end of the child's standard output, drained by a thread of its own
    std::string _url;
};

}  // namespace Vesk
