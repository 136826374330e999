// One run of this benchmark program as a child process, for the figures that need a
// process of their own: the peak resident memory that wait4 gives then belongs to that
// run alone.
#pragma once

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

struct ChildRun {
    bool started = false;
    bool succeeded = false; // exited with status 0
    bool killed = false;    // still running at the time limit
    std::string output;     // standard output and error together
    double maxRssMiB = 0;
};

// Starts `program` with `args` (argv[0] included), its standard output and error on one
// pipe, and waits for it at most `limit`; a child still running then is killed.
inline ChildRun RunChildProcess(const char* program, std::vector<std::string> args,
                         std::chrono::milliseconds limit) {
    ChildRun run;
    int output[2];
    if (pipe(output) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return run;
    }
    run.started = true;

    int status = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pid_t waited = 0;
    while ((waited = wait4(pid, &status, WNOHANG, &usage)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (waited == 0) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
        run.killed = true;
    } else {
        char buffer[512];
        for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;)
            run.output.append(buffer, size_t(n));
        run.succeeded = waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    close(output[0]);
    run.maxRssMiB = double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    return run;
}
