#pragma once
// Runs the console program as a child process in a folder of its own: HOME and the preference
// folder point into it, so images, events and settings of one run stay apart from every other.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;         // exit status; -1 when the program did not exit normally
    int terminatingSignal = 0;
    std::string output;      // standard output and standard error, as written
};

class ProgramSandbox {
public:
    ProgramSandbox();
    ~ProgramSandbox();

    const std::filesystem::path& folder() const { return root; }
    std::filesystem::path imageFolder() const { return root / ".Zuvevuriru"; }
    std::filesystem::path eventFile() const { return root / "prefs" / "events.jsonl"; }

    // Adds "key=value" to the persistent store "main" of the run.
    void setPreference(const std::string& key, const std::string& value);

    // Runs the program with these arguments; kills it after `timeout`. When `signalAfterLaunch`
    // is not 0, that signal is sent once the output shows that the platform runs.
    // `environment` adds "NAME=value" entries to the run's environment.
    ProgramRun run(const std::vector<std::string>& arguments,
                   std::chrono::milliseconds timeout = std::chrono::seconds(30), int signalAfterLaunch = 0,
                   const std::vector<std::string>& environment = {});

    std::vector<std::string> eventNames() const;

private:
    std::filesystem::path root;
};





inline std::string readTextFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Decodes every QR code of an image with zbarimg, its output going to the file `decoded`; the
// symbols of one structured-append series come back joined. Empty when zbarimg cannot start.
inline std::string decodeQRCodes(const std::filesystem::path& image, const std::filesystem::path& decoded) {
    std::vector<std::string> command{"/usr/bin/zbarimg", "--raw", "-q", image.string()};
    std::vector<char*> args;
    for (auto& arg : command) args.push_back(arg.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, decoded.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return "";
    int status = 0;
    waitpid(child, &status, 0);
    return readTextFile(decoded);
}


inline ProgramSandbox::ProgramSandbox() {
    std::random_device random;
    root = std::filesystem::temp_directory_path() / ("zuv-app-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(root / "prefs");
}

inline ProgramSandbox::~ProgramSandbox() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

inline void ProgramSandbox::setPreference(const std::string& key, const std::string& value) {
    std::ofstream file(root / "prefs" / "main.pref", std::ios::app);
    file << key << '=' << value << '\n';
}

inline ProgramRun ProgramSandbox::run(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout,
                               int signalAfterLaunch, const std::vector<std::string>& extraEnvironment) {
    const auto outputPath = root / "output.txt";
    std::vector<std::string> argv{ZUV_PROGRAM_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> args;
    for (auto& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);

    std::vector<std::string> environment{"HOME=" + root.string(), "ZUVEVURIRU_PREFERENCE_DIR=" + (root / "prefs").string(),
                                         "PATH=/usr/local/bin:/usr/bin:/bin"};
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> env;
    for (auto& entry : environment) env.push_back(entry.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, root.c_str());
    pid_t child = 0;
    ProgramRun result;
    const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool signalled = signalAfterLaunch == 0;
    int status = 0;
    while (true) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        if (!signalled && readTextFile(outputPath).find("has been launched successfully") != std::string::npos) {
            // The crash report is written from the signal handler; a signal that lands while the
            // program is still starting (allocating) could catch the allocator mid-call, so it is
            // sent once start-up has had time to settle, even under a sanitizer on a busy machine.
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            kill(child, signalAfterLaunch);
            signalled = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.terminatingSignal = WTERMSIG(status);
    result.output = readTextFile(outputPath);
    return result;
}

inline std::vector<std::string> ProgramSandbox::eventNames() const {
    std::vector<std::string> names;
    std::ifstream file(eventFile());
    const std::string key = "{\"event\":\"";
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(key, 0) != 0) continue;
        names.push_back(line.substr(key.size(), line.find('"', key.size()) - key.size()));
    }
    return names;
}
