// Delivering the picture from whole runs: standard output, files, output names, the editor link,
// PNG conversion, and every way a write can fail.
#include "RunQuorvel.hpp"

#include "quorvel/share/ShareLink.hpp"

#include <gtest/gtest.h>

using namespace quorvel::testing;

namespace {

// The sample map for most tests here. Expectations below depend on its title being The Sunken
// Keep, both in output file names and in the editor link.
const std::string keep = dataFile("keep.txt");

// Runs the program once, on the first call, and keeps the picture without the line break that
// standard output adds. A failed run or a missing line break gives an empty string, which would
// make later comparisons misleading, so the first test asserts that it is not empty.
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
    EXPECT_NE(keepSvg().find("<svg"), std::string::npos);
    EXPECT_TRUE(keepSvg().ends_with("</svg>"));
    // The two sides come from separate runs, so this also requires the same input to give the same
    // bytes each time.
    EXPECT_EQ(r.out, keepSvg() + "\n");
    // Standard input gives the same picture as the file.
    const auto piped = runQuorvel({}, {.stdinBytes = readFileBytes(keep)});
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, r.out);
}

TEST(CliWrite, FileGetsThePictureExactlyAndWrittenToOnStandardError) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {keep, "m.svg"}, {"-i", keep, "-o", "m.svg"}, {"-o", "m.svg", keep}, {"--output", "m.svg", "--input", keep},
             {"-i", "missing.txt", "-i", keep, "-o", "other.svg", "-o", "m.svg"}}) {  // later values win
        TempFolder work;
        writeFileBytes(work.path() / "m.svg", std::string(100000, 'x'));  // an older, longer file is replaced
        const auto r = runQuorvel(args, {.workDir = work.path()});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Written to m.svg\n");
        // The file has no closing line break, unlike standard output.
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
    };
    for (const auto& c : cases) {
        TempFolder work;
        // The folder has to exist beforehand: the program does not create it, as the missing/m.svg
        // case in the next test shows.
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
    // These fail at different moments: the first two paths cannot be opened as files to write,
    // while /dev/full opens normally and reports the lack of space only when data is written.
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
    // By default SIGPIPE would kill the program without a message, so status 1 with this text
    // shows that the failed write itself was noticed and reported.
    const auto closed = runQuorvel({keep}, {.stdoutIsBrokenPipe = true});
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, "Cannot write to standard output: Broken pipe\n");
}

TEST(CliWrite, EditorLink) {
    const std::string text = readFileBytes(keep);
    const std::string link = quorvel::share::ShareLink::editorUrl(text, quorvel::share::ShareLink::defaultBaseUrl);
    // The expected link comes from the same ShareLink code the test links against, so this check
    // pins its visible start separately. rfind with position 0 matches only at the beginning.
    ASSERT_EQ(link.rfind(std::string(quorvel::share::ShareLink::defaultBaseUrl) + "editor.html#map/the-sunken-keep/", 0), 0u);

    const auto only = runQuorvel({keep, "--url"});
    EXPECT_EQ(only.status, 0);
    EXPECT_EQ(only.out, link + "\n");  // the picture is dropped
    EXPECT_EQ(only.err, "");

    TempFolder work;
    const auto both = runQuorvel({"--url", "-o", "m.svg", "--base-url", "https://maps.test/x", keep}, {.workDir = work.path()});
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.out, quorvel::share::ShareLink::editorUrl(text, "https://maps.test/x") + "\n");
    EXPECT_EQ(both.err, "Written to m.svg\n");
    EXPECT_EQ(readFileBytes(work.path() / "m.svg"), keepSvg());

    // The link comes first; when it cannot be written nothing else happens.
    TempFolder work2;
    // Standard output fails here while m.svg could be written, so the missing file below proves
    // the order of the two steps.
    const auto full = runQuorvel({"--url", "-o", "m.svg", keep}, {.stdoutPath = "/dev/full", .workDir = work2.path()});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "Cannot write to standard output: No space left on device\n");
    EXPECT_FALSE(std::filesystem::exists(work2.path() / "m.svg"));
}

TEST(CliWrite, PngThroughRsvgConvert) {
    if (::system("command -v rsvg-convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "rsvg-convert is not installed";
    TempFolder work;
    // The ending is recognised in capitals and kept as typed in the file name.
    const auto r = runQuorvel({keep, "-o", ".PNG"}, {.workDir = work.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Written to The Sunken Keep.PNG\n");
    // The first 8 bytes of a PNG file are a fixed signature, enough to tell it from SVG text saved
    // under a PNG name.
    EXPECT_EQ(readFileBytes(work.path() / "The Sunken Keep.PNG").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// PATH is one empty folder, so no converter can be found by name. The link is still printed, since
// it is written before the picture is made, but the run ends with status 1.
TEST(CliWrite, PngWithoutAnyConverterFails) {
    TempFolder work, emptyPath;
    const auto r = runQuorvel({"--url", keep, "-o", "m.png"},
                              {.workDir = work.path(), .extraEnv = {"PATH=" + emptyPath.path().string()}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, quorvel::share::ShareLink::editorUrl(readFileBytes(keep), quorvel::share::ShareLink::defaultBaseUrl) + "\n");
    EXPECT_EQ(r.err,
              "Could not render PNG \u2014 none of these worked: rsvg-convert, inkscape, google-chrome, "
              "google-chrome-stable, chromium, chromium-browser. Install rsvg-convert, Inkscape, or a "
              "Chromium-family browser (Chrome/Chromium/Edge, on PATH or in its standard install location), "
              "or render to a .svg file instead (no extra tools needed).\n");
    // A failed conversion must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(work.path() / "m.png"));
}
