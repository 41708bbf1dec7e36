#pragma once

// Starting the real quillon binary as a batch run does: the arguments given, and the test's
// environment without any display variables (which proves the batch modes need no display),
// plus any variables the test adds.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <spawn.h>
#include <sys/types.h>

extern char** environ;

namespace quillon::e2e {

// Starts the binary with `arguments` and the descriptors `actions` sets up; `extraEnvironment`
// holds "NAME=value" entries. Throws when it cannot be started.
inline pid_t StartQuillon(const std::vector<std::string>& arguments, const posix_spawn_file_actions_t& actions,
                          const std::vector<std::string>& extraEnvironment = {})
{
    std::vector<std::string> words{QUILLON_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    std::vector<std::string> extra = extraEnvironment;
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        if (variable.starts_with("QT_QPA_PLATFORM=") || variable.starts_with("DISPLAY=")
            || variable.starts_with("WAYLAND_DISPLAY="))
            continue;
        envp.push_back(*entry);
    }
    for (std::string& variable : extra)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("cannot start " + words[0]);
    return pid;
}

} // namespace quillon::e2e
