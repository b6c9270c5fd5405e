// Delivering the picture from whole runs: standard output, files, output names, the editor link,
// PNG conversion, and every way a write can fail.
#include "RunQuorvel.hpp"

#include "quorvel/share/ShareLink.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

using ::testing::HasSubstr;
using ::testing::Not;

using namespace quorvel::testing;

namespace {

// Runs the built program on a sample map and checks what reaches files, links, pipes and standard
// streams, and what stays untouched when a write fails. keepSvg supplies the expected picture by
// running the program once, and most file checks compare against it. Runs go through runQuorvel
// or, where a file size limit or real shell redirections matter, through runInFolder, which forks
// and captures the streams itself. Stub converters on PATH make PNG failures repeatable. Folder
// listings after a run prove that no temporary file stayed behind.
const std::string keep = dataFile("keep.txt");

// Compared with the whole of standard error, hence the closing line break.
// PngWithoutAnyConverterFails spells out the same text, so a change of wording has to be made in
// both places.
const std::string noConverterWorked =
    "Could not render PNG \u2014 none of these worked: rsvg-convert, inkscape, google-chrome, "
    "google-chrome-stable, chromium, chromium-browser. Install rsvg-convert, Inkscape, or a "
    "Chromium-family browser (Chrome/Chromium/Edge, on PATH or in its standard install location), "
    "or render to a .svg file instead (no extra tools needed).\n";

// Sorted because a directory iterator promises no order. Names starting with a dot are listed too,
// so a forgotten hidden temporary file makes the comparison fail.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Follows links, drops the file type and keeps the permission bits. A file that cannot be examined
// gives 0, which matches none of the modes expected below.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A program run in `workDir` with a small environment of its own, standard input from /dev/null, both
// other streams captured and files bounded to `fileSizeLimit` bytes (what "ulimit -f" sets).
RunResult runInFolder(std::vector<std::string> argv, const std::filesystem::path& workDir,
                      rlim_t fileSizeLimit = RLIM_INFINITY) {
    // The captured streams live in a folder apart from workDir, so they do not turn up when a test
    // lists workDir.
    TempFolder scratch;
    const auto outPath = scratch.path() / "stdout";
    const auto errPath = scratch.path() / "stderr";
    std::vector<std::string> env = {"HOME=" + (scratch.path() / "home").string(), "LC_ALL=C", "PATH=/usr/bin:/bin",
                                    std::string("Q=") + QUORVEL_BINARY};
    // These arrays point into the strings of argv and env, which must stay unchanged until execve.
    // They are built before the fork, leaving little for the child to do besides system calls.
    std::vector<char*> argvp, envp;
    for (auto& a : argv) argvp.push_back(a.data());
    argvp.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int in = ::open("/dev/null", O_RDONLY);
        // Opened without O_APPEND: a test that redirects standard output itself replaces this
        // file, while /dev/stdout in a plain run leads here.
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Soft and hard limit are equal, so an ordinary user's program cannot raise its own bound.
        // It is inherited by converters, and it covers the captured streams as well, since they
        // are regular files.
        const rlimit bound{fileSizeLimit, fileSizeLimit};
        // A failed set-up leaves by _exit, which skips the exit handlers and buffered output that
        // the child shares with the test runner. The same status 127 reports an execve that
        // returned, which it does only on failure.
        if (in < 0 || out < 0 || err < 0 || ::chdir(workDir.c_str()) != 0 || ::setrlimit(RLIMIT_FSIZE, &bound) != 0)
            ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execve(argvp[0], argvp.data(), envp.data());
        ::_exit(127);
    }
    RunResult result;
    int wstatus = 0;
    if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid) {
        if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
        // A killed run has no exit status, so the signal is noted at the head of the error text,
        // where comparisons with an expected message will show it.
        if (WIFSIGNALED(wstatus)) result.err = "killed by signal " + std::to_string(WTERMSIG(wstatus)) + "\n";
    }
    result.out = readFileBytes(outPath);
    // Appended, not assigned, to keep a signal note from above.
    result.err += readFileBytes(errPath);
    return result;
}

// The binary's path serves both as argv[0] and as the file to execute, because execve does not
// search PATH.
RunResult runWithFileSizeLimit(const std::vector<std::string>& arguments, const std::filesystem::path& workDir,
                               rlim_t limit) {
    std::vector<std::string> argv = {QUORVEL_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runInFolder(argv, workDir, limit);
}

// A shell script, with $Q naming the program: for runs whose streams are the user's own redirections.
RunResult runShell(const std::string& script, const std::filesystem::path& workDir) {
    // The script is one argument, so quoting inside it is the caller's task. The program is
    // written as "$Q" there, which the shell expands from the environment set in runInFolder.
    return runInFolder({"/bin/sh", "-c", script}, workDir);
}

// A stand-in converter first on PATH: the script body runs with the arguments it was given.
void stubConverter(const std::filesystem::path& bin, const std::string& name, const std::string& body) {
    // Written first and made executable after; without the mode bits it could not be started from
    // PATH. Bodies should use shell built-ins or absolute paths, as some tests reduce PATH to the
    // stub folder.
    writeFileBytes(bin / name, "#!/bin/sh\n" + body);
    ::chmod((bin / name).c_str(), 0755);
}

// Takes off the one line break that standard output adds, leaving the bytes a file should hold.
// The program runs on the first call only. A failed run gives an empty string, which the first
// test below rules out for itself.
std::string keepSvg() {
    static const std::string svg = [] {
        auto r = runQuorvel({keep});
        return r.status == 0 && r.out.ends_with("\n") ? r.out.substr(0, r.out.size() - 1) : std::string();
    }();
    return svg;
}

} // namespace

TEST(CliWrite, StandardOutputGetsThePictureAndOneLineBreak) {
    const auto r = runQuorvel({keep});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    ASSERT_FALSE(keepSvg().empty());
    EXPECT_THAT(keepSvg(), HasSubstr("<svg"));
    EXPECT_TRUE(keepSvg().ends_with("</svg>"));
    EXPECT_EQ(r.out, keepSvg() + "\n");
    // Standard input gives the same picture as the file.
    const auto piped = runQuorvel({}, {.stdinBytes = readFileBytes(keep)});
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, r.out);
}

TEST(CliWrite, FileGetsThePictureExactlyAndWrittenToOnStandardError) {
    // Plain arguments and options may be mixed in either order. In the last set missing.txt is
    // replaced before anything is opened, and other.svg is not the name reported.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {keep, "m.svg"}, {"-i", keep, "-o", "m.svg"}, {"-o", "m.svg", keep}, {"--output", "m.svg", "--input", keep},
             {"-i", "missing.txt", "-i", keep, "-o", "other.svg", "-o", "m.svg"}}) {  // later values win
        TempFolder work;
        writeFileBytes(work.path() / "m.svg", std::string(100000, 'x'));  // an older, longer file is replaced
        const auto r = runQuorvel(args, {.workDir = work.path()});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Written to m.svg\n");
        EXPECT_EQ(readFileBytes(work.path() / "m.svg"), keepSvg());
    }
}

TEST(CliWrite, OutputNamesFollowTheTitle) {
    struct Case { std::string header; std::string output; std::string file; };
    const std::vector<Case> cases = {
        {"map dungeon \"The Sunken Keep\"", "./", "./The Sunken Keep.svg"},
        {"map dungeon \"The Sunken Keep\"", "sub/", "sub/The Sunken Keep.svg"},
        {"map dungeon \"The Sunken Keep\"", ".svg", "The Sunken Keep.svg"},
        {"map dungeon \"The Sunken Keep\"", ".", "The Sunken Keep."},
        {"map dungeon \"The Sunken Keep\"", ".tar.gz", ".tar.gz"},
        {"map dungeon \"The Sunken Keep\"", "-", "-"},
        {"map building A/B: C", ".svg", "A_B_ C.svg"},
        {"map dungeon \"???\"", "./", "./_.svg"},
        {"map dungeon", "./", "./quorvel-map.svg"},
        {"map dungeon \"\"", ".svg", "quorvel-map.svg"},
        {"map dungeon Keep\xff", ".svg", "Keep\uFFFD.svg"},  // a malformed byte in a file becomes U+FFFD
        {"map dungeon \"\u202Egvs.txt\u0085\"", ".svg", "_gvs.txt_.svg"},  // reordering and C1 controls
    };
    for (const auto& c : cases) {
        TempFolder work;
        std::filesystem::create_directory(work.path() / "sub");
        writeFileBytes(work.path() / "in.txt", c.header + "\nroom a 3x3\n");
        const auto r = runQuorvel({"in.txt", "-o", c.output}, {.workDir = work.path()});
        EXPECT_EQ(r.status, 0) << c.header << " " << r.err;
        EXPECT_EQ(r.err, "Written to " + c.file + "\n");
        EXPECT_TRUE(std::filesystem::is_regular_file(work.path() / c.file)) << c.file;
    }
}

TEST(CliWrite, FailedWritesAreFailuresWithoutWrittenTo) {
    TempFolder work;
    std::filesystem::create_directory(work.path() / "folder");
    struct Case { std::vector<std::string> args; std::string err; };
    // These fail at different stages: finding the folder, putting a file where a folder is, and
    // storing the data. In each case the message carries the path as it was typed.
    const std::vector<Case> cases = {
        {{keep, "-o", "missing/m.svg"}, "Cannot write missing/m.svg: No such file or directory\n"},
        {{keep, "-o", "folder"}, "Cannot write folder: Is a directory\n"},
        {{keep, "-o", "/dev/full"}, "Cannot write /dev/full: No space left on device\n"},
    };
    for (const auto& c : cases) {
        const auto r = runQuorvel(c.args, {.workDir = work.path()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    const auto full = runQuorvel({keep}, {.stdoutPath = "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "Cannot write to standard output: No space left on device\n");
    const auto closed = runQuorvel({keep}, {.stdoutIsBrokenPipe = true});
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, "Cannot write to standard output: Broken pipe\n");
}

TEST(CliWrite, EditorLink) {
    const std::string text = readFileBytes(keep);
    // The expected link is computed by the same library the program uses. The check of its
    // beginning therefore pins the format separately, as a mistake common to both would otherwise
    // pass.
    const std::string link = quorvel::share::ShareLink::editorUrl(text, quorvel::share::ShareLink::defaultBaseUrl);
    ASSERT_EQ(link.rfind(std::string(quorvel::share::ShareLink::defaultBaseUrl) + "editor.html#map/the-sunken-keep/", 0), 0u);

    const auto only = runQuorvel({keep, "--url"});
    EXPECT_EQ(only.status, 0);
    EXPECT_EQ(only.out, link + "\n");  // the picture is dropped
    EXPECT_EQ(only.err, "");

    TempFolder work;
    // With an output named, the link has standard output to itself and the picture goes to the
    // file. Options may also stand before the plain input argument.
    const auto both = runQuorvel({"--url", "-o", "m.svg", "--base-url", "https://maps.test/x", keep}, {.workDir = work.path()});
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.out, quorvel::share::ShareLink::editorUrl(text, "https://maps.test/x") + "\n");
    EXPECT_EQ(both.err, "Written to m.svg\n");
    EXPECT_EQ(readFileBytes(work.path() / "m.svg"), keepSvg());

    // The link comes first; when it cannot be written nothing else happens.
    TempFolder work2;
    const auto full = runQuorvel({"--url", "-o", "m.svg", keep}, {.stdoutPath = "/dev/full", .workDir = work2.path()});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "Cannot write to standard output: No space left on device\n");
    EXPECT_FALSE(std::filesystem::exists(work2.path() / "m.svg"));
}

TEST(CliWrite, PngThroughRsvgConvert) {
    if (::system("command -v rsvg-convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "rsvg-convert is not installed";
    TempFolder work;
    // The extension selects PNG whatever its case, and keeps its spelling in the file name.
    const auto r = runQuorvel({keep, "-o", ".PNG"}, {.workDir = work.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Written to The Sunken Keep.PNG\n");
    // The eight bytes every PNG starts with. The picture itself is not compared, since its bytes
    // depend on the installed converter.
    EXPECT_EQ(readFileBytes(work.path() / "The Sunken Keep.PNG").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST(CliWrite, PngWithoutAnyConverterFails) {
    TempFolder work, emptyPath;
    // PATH leads to an empty folder, so no converter can be found there. The link is still
    // printed, because it is written before the conversion is tried.
    const auto r = runQuorvel({"--url", keep, "-o", "m.png"},
                              {.workDir = work.path(), .extraEnv = {"PATH=" + emptyPath.path().string()}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, quorvel::share::ShareLink::editorUrl(readFileBytes(keep), quorvel::share::ShareLink::defaultBaseUrl) + "\n");
    EXPECT_EQ(r.err,
              "Could not render PNG \u2014 none of these worked: rsvg-convert, inkscape, google-chrome, "
              "google-chrome-stable, chromium, chromium-browser. Install rsvg-convert, Inkscape, or a "
              "Chromium-family browser (Chrome/Chromium/Edge, on PATH or in its standard install location), "
              "or render to a .svg file instead (no extra tools needed).\n");
    EXPECT_FALSE(std::filesystem::exists(work.path() / "m.png"));
}

TEST(CliWrite, FileSizeLimitIsAWriteFailureThatKeepsTheOldFile) {
    const std::string old = "<svg>the old picture</svg>";
    // Half the picture's size lets the write begin and then stops it partway. The assertion after
    // it makes sure that the 26 bytes of the old file stay within the limit.
    const rlim_t limit = keepSvg().size() / 2;
    ASSERT_GT(limit, old.size());
    for (const std::string name : {"m.svg", "m.png"}) {
        TempFolder work;
        writeFileBytes(work.path() / name, old);
        // Passing the limit raises SIGXFSZ, which kills a process that does not ignore or handle
        // it. Status 1 shows that the run survived and reported the error itself.
        const auto r = runWithFileSizeLimit({keep, name}, work.path(), limit);
        EXPECT_EQ(r.status, 1) << r.err;
        // The exact message is checked for SVG alone; for PNG it depends on which converters are
        // installed and how they meet the limit.
        if (name == "m.svg") {
            EXPECT_EQ(r.err, "Cannot write m.svg: File too large\n");
        }
        EXPECT_THAT(r.err, Not(HasSubstr("Written to"))) << r.err;
        EXPECT_EQ(readFileBytes(work.path() / name), old);
        // The unfinished new picture must be gone as well as the old one kept.
        EXPECT_EQ(namesIn(work.path()), std::vector<std::string>{name});
    }
}

TEST(CliWrite, LinkedOutputUpdatesTheFileItNames) {
    TempFolder work;
    std::filesystem::create_directories(work.path() / "real");
    std::filesystem::create_directories(work.path() / "links");
    writeFileBytes(work.path() / "real/map.svg", "old");
    std::filesystem::create_symlink("../real/map.svg", work.path() / "links/map.svg");
    // This makes a chain, m.svg to links/map.svg to real/map.svg. A relative target is resolved
    // from the folder of the link holding it, hence the "../" in the inner link and none here.
    std::filesystem::create_symlink("links/map.svg", work.path() / "m.svg");
    std::filesystem::create_symlink("real/fresh.svg", work.path() / "fresh.svg");  // nothing there yet
    for (const std::string name : {"m.svg", "fresh.svg"}) {
        const auto r = runQuorvel({keep, name}, {.workDir = work.path()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "Written to " + name + "\n");
        // is_symlink looks at the name itself. Replacing the name given, not the file at the end
        // of the chain, would turn the link into a regular file.
        EXPECT_TRUE(std::filesystem::is_symlink(work.path() / name));
    }
    EXPECT_TRUE(std::filesystem::is_symlink(work.path() / "links/map.svg"));
    EXPECT_EQ(readFileBytes(work.path() / "real/map.svg"), keepSvg());
    EXPECT_EQ(readFileBytes(work.path() / "real/fresh.svg"), keepSvg());
    // The target folders are listed too, because a temporary file made beside the real target
    // would be left there and not next to the link.
    EXPECT_EQ(namesIn(work.path() / "real"), (std::vector<std::string>{"fresh.svg", "map.svg"}));
    EXPECT_EQ(namesIn(work.path() / "links"), std::vector<std::string>{"map.svg"});
}

TEST(CliWrite, ReplacedFileKeepsItsPermissionBitsAndANewOneFollowsTheUmask) {
    TempFolder work;
    writeFileBytes(work.path() / "old.svg", "old");
    ::chmod((work.path() / "old.svg").c_str(), 0640);
    // The mask is inherited by the program started. A new file asks for 0666: mask 027 leaves
    // 0640, and mask 002 leaves 0664.
    const mode_t saved = ::umask(027);
    const auto replaced = runQuorvel({keep, "old.svg"}, {.workDir = work.path()});
    const auto created = runQuorvel({keep, "new.svg"}, {.workDir = work.path()});
    ::umask(002);
    const auto shared = runQuorvel({keep, "shared.svg"}, {.workDir = work.path()});
    ::umask(saved);
    // Checked only after the mask is restored, as it belongs to the whole test process and would
    // affect later tests.
    for (const auto& r : {replaced, created, shared}) EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(modeOf(work.path() / "old.svg"), 0640u);
    EXPECT_EQ(modeOf(work.path() / "new.svg"), 0640u);
    EXPECT_EQ(modeOf(work.path() / "shared.svg"), 0664u);
    EXPECT_EQ(readFileBytes(work.path() / "old.svg"), keepSvg());
}

TEST(CliWrite, OutputsThatAreNoRegularFilesAreWrittenDirectly) {
    TempFolder work;
    const auto fifo = work.path() / "pipe.svg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a pipe for writing waits for a reader, so the reading has to go on beside the run,
    // in a thread.
    std::thread reader([&] { received = readFileBytes(fifo); });
    const auto r = runQuorvel({keep, "pipe.svg"}, {.workDir = work.path()});
    // If the run failed before opening the pipe, the reader would wait for ever and join would
    // hang. Opening and closing a writing end lets it see the end of the data; without a waiting
    // reader this open simply fails.
    if (int unblock = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); unblock >= 0) ::close(unblock);  // a reader left waiting
    reader.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Written to pipe.svg\n");
    EXPECT_EQ(received, keepSvg());
    // Renaming a finished file over the name would have left a regular file here and given the
    // reader nothing.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    // Standard output is a file here: /dev/stdout writes into the open file, as it always did.
    const auto out = runQuorvel({keep, "/dev/stdout"}, {.workDir = work.path()});
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.err, "Written to /dev/stdout\n");
    // There is no added line break: a path named by -o gets the exact picture, even when it leads
    // to standard output.
    EXPECT_EQ(out.out, keepSvg());
    EXPECT_EQ(namesIn(work.path()), std::vector<std::string>{"pipe.svg"});
}

TEST(CliWrite, StandardStreamsNamedAsOutputAreWrittenWhereTheyStand) {
    // What the stream already holds stays, and what follows the run comes after the picture.
    struct Case { std::string output; std::string stream; std::string redirect; };
    const std::vector<Case> cases = {
        {"/dev/stdout", "1", ">>"}, {"/dev/stdout", "1", ">"}, {"/dev/fd/1", "1", ">>"},
        {"/proc/self/fd/1", "1", ">>"}, {"out.svg", "1", ">>"},  // a link to /dev/stdout
        {"/dev/stderr", "2", ">>"}, {"/dev/fd/2", "2", ">"}, {"/proc/self/fd/2", "2", ">>"},
    };
    for (const auto& c : cases) {
        TempFolder work;
        std::filesystem::create_symlink("/dev/stdout", work.path() / "out.svg");
        writeFileBytes(work.path() / "log", "earlier\n");
        const std::string to = ">&" + c.stream;
        // The first case becomes { echo header >&1; "$Q" '...' -o /dev/stdout; echo footer >&1; }
        // 1>> log. The braces make all three commands share one open file and its position. If the
        // program emptied or replaced log, the header would be lost or the footer would land
        // elsewhere.
        const auto r = runShell("{ echo header " + to + "; \"$Q\" '" + keep + "' -o " + c.output + "; echo footer " + to +
                                    "; } " + c.stream + c.redirect + " log",
                                work.path());
        EXPECT_EQ(r.status, 0) << c.output << " " << r.err;
        const std::string written = "Written to " + c.output + "\n";
        // With ">" the shell empties the log before the group starts, so only ">>" keeps the
        // earlier line.
        const std::string earlier = c.redirect == ">>" ? "earlier\n" : "";
        // The "Written to" line goes to standard error. When that stream is the log, the line
        // stands between picture and footer; otherwise it is found in r.err.
        const std::string shown = c.stream == "1" ? "" : written;
        EXPECT_EQ(readFileBytes(work.path() / "log"), earlier + "header\n" + keepSvg() + shown + "footer\n") << c.output;
        EXPECT_EQ(r.err, c.stream == "1" ? written : "") << c.output;
    }
}

TEST(CliWrite, PngThroughALinkToStandardOutputIsWrittenWhereItStands) {
    if (::system("command -v rsvg-convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "rsvg-convert is not installed";
    TempFolder work;
    std::filesystem::create_symlink("/dev/stdout", work.path() / "out.png");
    writeFileBytes(work.path() / "log", "earlier\n");
    const auto r = runShell("{ echo header; \"$Q\" '" + keep + "' -o out.png; echo footer; } >> log", work.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Written to out.png\n");
    const std::string log = readFileBytes(work.path() / "log");
    EXPECT_TRUE(log.starts_with("earlier\nheader\n\x89PNG\r\n\x1a\n")) << log.substr(0, 40);
    // A PNG ends with the IEND chunk, whose name and checksum are these eight bytes. The footer
    // directly after them shows that nothing was added and that writing continued at the right
    // place.
    EXPECT_TRUE(log.ends_with(std::string("IEND\xae\x42\x60\x82", 8) + "footer\n"));
    EXPECT_EQ(namesIn(work.path()), (std::vector<std::string>{"log", "out.png"}));
}

TEST(CliWrite, OutputThatIsTheInputIsRefusedBeforeDrawing) {
    const std::string description = readFileBytes(keep);
    struct Form { std::vector<std::string> args; std::string output; };
    // Equal names are the simple case. "./map.txt", the soft link and the hard link spell the same
    // file differently, so comparing the path texts would miss them.
    const std::vector<Form> forms = {
        {{"map.txt", "map.txt"}, "map.txt"},
        {{"-i", "map.txt", "-o", "map.txt"}, "map.txt"},
        {{"-o", "map.txt", "map.txt"}, "map.txt"},
        {{"map.txt", "./map.txt"}, "./map.txt"},
        {{"map.txt", "soft.txt"}, "soft.txt"},  // a link to the input
        {{"map.txt", "hard.txt"}, "hard.txt"},  // another name of the same file
        {{"--url", "map.txt", "map.txt"}, "map.txt"},  // stopped before the link too
        {{"map.png", "map.png"}, "map.png"},
    };
    for (const auto& form : forms) {
        TempFolder work;
        writeFileBytes(work.path() / "map.txt", description);
        writeFileBytes(work.path() / "map.png", description);
        std::filesystem::create_symlink("map.txt", work.path() / "soft.txt");
        std::filesystem::create_hard_link(work.path() / "map.txt", work.path() / "hard.txt");
        const auto r = runQuorvel(form.args, {.workDir = work.path()});
        EXPECT_EQ(r.status, 1) << form.output;
        // Empty in the --url form too, which shows that the refusal comes before the link is
        // printed.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Output '" + form.output + "' is the input file; choose another output\n");
        EXPECT_EQ(readFileBytes(work.path() / "map.txt"), description);
        EXPECT_EQ(readFileBytes(work.path() / "map.png"), description);
        EXPECT_TRUE(std::filesystem::is_symlink(work.path() / "soft.txt"));
        // Neither a temporary file nor a new picture may appear beside the four names made above.
        EXPECT_EQ(namesIn(work.path()), (std::vector<std::string>{"hard.txt", "map.png", "map.txt", "soft.txt"}));
    }
    // Standard input read from another file stops nothing.
    TempFolder work;
    const auto piped = runQuorvel({"-o", "map.svg"}, {.stdinBytes = description, .workDir = work.path()});
    EXPECT_EQ(piped.status, 0) << piped.err;
}

TEST(CliWrite, StandardInputThatIsTheOutputIsRefusedBeforeDrawing) {
    const std::string description = "map dungeon map\nroom a 3x3\n";  // the title names "map.txt" for -o .txt
    struct Form { std::string script; std::string output; };
    // The program receives an open file here and no input name, so the two can be matched only by
    // the file itself. In the "-o .txt" form the output name is known only once the title has been
    // read, yet the refusal must still come before anything is written.
    const std::vector<Form> forms = {
        {"\"$Q\" -o map.txt < map.txt", "map.txt"},
        {"\"$Q\" -o .txt < map.txt", "map.txt"},
        {"\"$Q\" -o soft.txt < map.txt", "soft.txt"},
        {"\"$Q\" -o map.txt < soft.txt", "map.txt"},
        {"\"$Q\" --url -o map.txt < map.txt", "map.txt"},  // stopped before the link too
        {"\"$Q\" -o map.png < map.txt", ""},                 // not the input: converted as asked
    };
    for (const auto& form : forms) {
        TempFolder work;
        writeFileBytes(work.path() / "map.txt", description);
        std::filesystem::create_symlink("map.txt", work.path() / "soft.txt");
        const auto r = runShell(form.script, work.path());
        // An empty output marks the run that must not be refused. Its status is left open, because
        // it depends on a converter being installed.
        if (form.output.empty()) {
            EXPECT_EQ(r.err.find("is the input file"), std::string::npos) << r.err;
            continue;
        }
        EXPECT_EQ(r.status, 1) << form.script;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Output '" + form.output + "' is the input file; choose another output\n");
        EXPECT_EQ(readFileBytes(work.path() / "map.txt"), description);
        EXPECT_EQ(namesIn(work.path()), (std::vector<std::string>{"map.txt", "soft.txt"}));
    }
}

TEST(CliWrite, WritableFileInAFolderThatTakesNoNewFileNamesTheFolder) {
    // The new picture is written beside the old one before it replaces it, so the folder is the cause.
    TempFolder work;
    std::filesystem::create_directory(work.path() / "d");
    for (const std::string name : {"m.svg", "m.png"}) writeFileBytes(work.path() / "d" / name, "old");
    writeFileBytes(work.path() / "spare", "old");
    // Each run is followed by its exit status, so standard output should read 1 twice. The runs
    // themselves print nothing there.
    const std::string runs = "\"$Q\" '" + keep + "' -o d/m.svg; echo $?; \"$Q\" '" + keep + "' -o d/m.png; echo $?";
    std::string script = runs;
    std::string reason = "Permission denied";
    if (::geteuid() == 0) {
        // Permission bits do not stop the super-user: in a mount namespace of the run's own the folder is
        // mounted read-only and each file is bound over it from a writable place.
        if (::system("unshare -m --propagation private true 2>/dev/null") != 0)
            GTEST_SKIP() << "running as root without the right to make a mount namespace";
        // The folder is first bound onto itself, as only a mount point can be remounted read-only.
        // The files are bound over afterwards, which needs no new entry in the folder. In the
        // single quotes $Q and $? wait for the inner shell. If a mount fails, exit 99 skips both
        // runs and the expected output is missing.
        script = "unshare -m --propagation private sh -c 'mount --bind d d && mount -o remount,bind,ro d && "
                 "mount --bind spare d/m.svg && mount --bind spare d/m.png || exit 99; " + runs + "'";
        reason = "Read-only file system";
    } else {
        ::chmod((work.path() / "d").c_str(), 0555);
    }
    const auto r = runShell(script, work.path());
    ::chmod((work.path() / "d").c_str(), 0755);
    EXPECT_EQ(r.out, "1\n1\n") << r.err;
    EXPECT_EQ(r.err, "Cannot write d/m.svg: its folder d is not writable (" + reason + ")\n"
                     "Cannot write d/m.png: its folder d is not writable (" + reason + ")\n");
    EXPECT_EQ(namesIn(work.path() / "d"), (std::vector<std::string>{"m.png", "m.svg"}));
    // For the super-user this is the file that stood behind both names during the runs, so it
    // shows that neither run wrote into it.
    EXPECT_EQ(readFileBytes(work.path() / "spare"), "old");
}

TEST(CliWrite, FailedPngConversionKeepsTheOldPng) {
    TempFolder work, bin;
    // Each converter empties or starts its output, then fails.
    stubConverter(bin.path(), "rsvg-convert", ": > \"$2\"\nexit 1\n");
    // The prefix is stripped from the third argument to get the output path, so the stub relies on
    // the position in which the program passes it. Writing "partial" before failing leaves a file
    // that is neither absent nor empty.
    stubConverter(bin.path(), "inkscape", "printf partial > \"${3#--export-filename=}\"\nexit 1\n");
    writeFileBytes(work.path() / "old.png", "old picture");
    const auto r = runQuorvel({keep, "old.png"}, {.workDir = work.path(), .extraEnv = {"PATH=" + bin.path().string()}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, noConverterWorked);
    EXPECT_EQ(readFileBytes(work.path() / "old.png"), "old picture");
    // What the stubs began must be cleared away too, not only kept from replacing old.png.
    EXPECT_EQ(namesIn(work.path()), std::vector<std::string>{"old.png"});
}

TEST(CliWrite, PathsStartingWithADashReachConvertersAsPaths) {
    if (!std::filesystem::exists("/usr/bin/rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed";
    // The stand-in refuses, as a real converter would misread them, paths that look like options, and
    // hands the rest to the real one (only a whole PNG replaces the output).
    TempFolder work, bin;
    // Arguments are recorded one per line for the checks below. Exit status 2 counts as a failed
    // conversion. The real converter is called by its full path, because PATH holds only this
    // folder and the bare name would find the stub again.
    stubConverter(bin.path(), "rsvg-convert",
                  "printf '%s\\n' \"$@\" > \"" + (bin.path() / "args").string() + "\"\n"
                  "[ \"$1\" = -o ] || exit 2\n"
                  "case $2 in -*) exit 2;; esac\n"
                  "case $3 in -*) exit 2;; esac\n"
                  "exec /usr/bin/rsvg-convert \"$@\"\n");
    std::filesystem::create_directories(work.path() / "-tmp");
    writeFileBytes(work.path() / "in.txt", "map dungeon \"-Map\"\nroom a 3x3\n");
    // Both paths begin with a dash here: the title "-Map" gives the output -Map.png, and the
    // relative TMPDIR puts the temporary SVG under -tmp.
    const auto r = runQuorvel({"in.txt", "-o", ".png"},
                              {.workDir = work.path(), .extraEnv = {"PATH=" + bin.path().string(), "TMPDIR=-tmp"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Written to -Map.png\n");
    EXPECT_EQ(readFileBytes(work.path() / "-Map.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    const std::string args = readFileBytes(bin.path() / "args");
    // The converter is given a hidden temporary file beside the destination instead of -Map.png
    // itself; the "./" in front keeps either path from starting with a dash.
    EXPECT_TRUE(args.starts_with("-o\n./.quorvel-")) << args;
    EXPECT_THAT(args, HasSubstr(".png\n./-tmp/quorvel-")) << args;
    EXPECT_EQ(namesIn(work.path()), (std::vector<std::string>{"-Map.png", "-tmp", "in.txt"}));
    EXPECT_TRUE(std::filesystem::is_empty(work.path() / "-tmp"));
}

TEST(CliWrite, TitleStartingWithADashMakesItsPng) {
    if (!std::filesystem::exists("/usr/bin/rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed";
    // The real rsvg-convert alone on PATH: it reads "-o -Map.png" as options and fails.
    TempFolder work, bin;
    // A link and not a stub, so that the real program's own reading of its arguments decides the
    // result.
    std::filesystem::create_symlink("/usr/bin/rsvg-convert", bin.path() / "rsvg-convert");
    writeFileBytes(work.path() / "in.txt", "map dungeon \"-Map\"\nroom a 3x3\n");
    const auto r = runQuorvel({"in.txt", "-o", ".png"},
                              {.workDir = work.path(), .extraEnv = {"PATH=" + bin.path().string()}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Written to -Map.png\n");
    EXPECT_EQ(readFileBytes(work.path() / "-Map.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}
