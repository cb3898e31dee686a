// vesk-server: the local game server. It serves one data folder on the loopback address until it is told to stop
// (SIGINT or SIGTERM), or, under --test-control, until its standard input ends.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>
#include <malloc.h>
#include <unistd.h>

#include "core/Keys.h"
#include "data/master/MasterContent.h"
#include "server/GameServer.h"
#include "server/Store.h"

namespace {

/// Blocks at least this large are mapped on their own and given back to the system when freed.
constexpr int OWN_MAPPING_BYTES = 256 * 1024;

std::filesystem::path OwnContentFolder() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("content") : self.parent_path().parent_path() / "content";
}

/// Test control: lines "seed N" and "time MS" (0: the machine's time again); the end of the input stops the server.
void ReadTestControl(Vesk::Server::GameServer& server) {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        long long value = 0;
        if (!(words >> command >> value)) {
            std::cerr << "test control: expected \"seed N\" or \"time MS\"\n";
            continue;
        }
        if (command == "seed") {
            server.Seed(static_cast<uint64_t>(value));
        } else if (command == "time") {
            server.SetTime(value);
        } else {
            std::cerr << "test control: unknown command " << command << "\n";
        }
        std::cout << "ok\n" << std::flush;
    }
    server.Stop();
}

int Serve(int argc, char** argv) {
    CLI::App app{"The local game server"};
    std::filesystem::path data;
    std::filesystem::path content = OwnContentFolder();
    int port = 0;
    bool testControl = false;
    app.add_option("--data", data, "the folder of the server's database")->required();
    app.add_option("--port", port, "the loopback port to serve on; 0 takes any free port")->check(CLI::Range(0, 65535));
    app.add_option("--content", content, "the built content folder");
    app.add_flag("--test-control", testControl, "take the seed and the time from standard input");
    CLI11_PARSE(app, argc, argv);

    std::string error;
    auto keys = Vesk::Keys::LoadFromContent(content, &error);
    if (!keys) {
        std::cerr << "vesk-server: " << error << "\n";
        return 1;
    }
    Vesk::Keys::Install(std::move(*keys));
    Vesk::MasterContent::SetRoot(content);

    // Signals are taken by one thread of their own, so that none lands inside a request.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    try {
        Vesk::Server::Store store(data);
        // The server outlives main's scope on purpose: the signal and control threads may still call Stop on it
        // while the process ends.
        static Vesk::Server::GameServer* running = nullptr;
        running = new Vesk::Server::GameServer(store, content);
        Vesk::Server::GameServer& server = *running;
        const int bound = server.Bind(port);
        if (bound <= 0) {
            std::cerr << "vesk-server: cannot listen on 127.0.0.1 port " << port << "\n";
            return 1;
        }
        std::thread signals([&] {
            int received = 0;
            sigwait(&stopSignals, &received);
            server.Stop();
        });
        signals.detach();
        std::thread control;
        if (testControl) {
            control = std::thread([&] { ReadTestControl(server); });
            control.detach();
        }
        std::cout << "listening on http://127.0.0.1:" << bound << "\n" << std::flush;
        server.Run();
    } catch (const Vesk::Server::StoreError& refusal) {
        std::cerr << "vesk-server: " << refusal.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Each request is answered on a thread of a pool, and each thread's large blocks (master files, answers) would
    // otherwise be kept in an allocator heap of its own after they are freed, so the server grew with every thread
    // that had served. Large blocks are each a mapping of their own instead, and go back when freed.
    mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_BYTES);
    // What no step above reports in its own words still ends the program with a line and a failure.
    try {
        return Serve(argc, argv);
    } catch (const std::exception& failure) {
        std::cerr << "vesk-server: " << failure.what() << "\n";
        return 1;
    }
}
