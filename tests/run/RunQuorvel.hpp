#pragma once
// Runs the built quorvel binary as a user would: arguments, a standard input, a working folder and
// HOME pointed at a temporary folder; gives back both streams and the exit status.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel::testing {

inline std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string dataFile(const std::string& name) {
    return std::string(QUORVEL_TEST_DATA) + "/cli/" + name;
}

// A fresh folder under the system temporary folder, removed at the end of the test.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("quorvel-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct RunResult {
    int status = -1;   // exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

struct RunOptions {
    std::string stdinBytes{};                     // what the program reads on standard input
    std::optional<std::string> stdoutPath{};      // e.g. /dev/full; default: captured
    std::filesystem::path workDir{};              // default: a temporary folder of the run
    std::filesystem::path home{};                 // default: a temporary folder of the run
    std::vector<std::string> extraEnv{};          // "NAME=value"
    bool stdoutIsBrokenPipe = false;              // standard output is a pipe nobody reads
};

inline RunResult runQuorvel(const std::vector<std::string>& arguments, RunOptions options = {}) {
    TempFolder scratch;
    const auto inPath = scratch.path() / "stdin";
    const auto outPath = scratch.path() / "stdout";
    const auto errPath = scratch.path() / "stderr";
    writeFileBytes(inPath, options.stdinBytes);
    const auto workDir = options.workDir.empty() ? scratch.path() : options.workDir;
    const auto home = options.home.empty() ? scratch.path() / "home" : options.home;
    std::filesystem::create_directories(home);

    std::vector<std::string> env = {"HOME=" + home.string(), "LC_ALL=C"};
    env.insert(env.end(), options.extraEnv.begin(), options.extraEnv.end());
    bool pathGiven = false;
    for (const auto& e : options.extraEnv) pathGiven = pathGiven || e.starts_with("PATH=");
    if (const char* path = std::getenv("PATH"); path != nullptr && !pathGiven) env.push_back(std::string("PATH=") + path);
    std::vector<std::string> argv = {QUORVEL_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argvp, envp;
    for (auto& a : argv) argvp.push_back(a.data());
    argvp.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string stdoutTarget = options.stdoutPath.value_or(outPath.string());

    int brokenPipe[2] = {-1, -1};
    if (options.stdoutIsBrokenPipe && ::pipe(brokenPipe) == 0) ::close(brokenPipe[0]);

    const pid_t pid = ::fork();
    if (pid == 0) {
        int in = ::open(inPath.c_str(), O_RDONLY);
        int out = options.stdoutIsBrokenPipe ? brokenPipe[1]
                                             : ::open(stdoutTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::chdir(workDir.c_str()) != 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execve(argvp[0], argvp.data(), envp.data());
        ::_exit(127);
    }
    if (brokenPipe[1] >= 0) ::close(brokenPipe[1]);
    RunResult result;
    int wstatus = 0;
    if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    if (!options.stdoutPath && !options.stdoutIsBrokenPipe) result.out = readFileBytes(outPath);
    result.err = readFileBytes(errPath);
    return result;
}

} // namespace quorvel::testing
