/*
 * Exercises PngExporter, which turns SVG text into a PNG by running external converters one after
 * another until one delivers. Size parsing, time limits, command lines and the size check are
 * tested on plain values, without starting a process. The PngTest fixture runs exportPng against
 * shell stubs in a private folder, with PATH narrowed to that folder so that no installed
 * converter is picked up. The stubs append their name and arguments to one shared log, from which
 * the tests read who ran, in what order and on which paths. Most export tests also check that the
 * working files are gone afterwards, on success and on failure.
 */
#include "quorvel/run/PngExporter.hpp"
#include "PngBytes.hpp"
#include "quorvel/platform/Files.hpp"
#include "platform/ScopedEnv.hpp"
#include "platform/TestFolder.hpp"
#include "platform/PermissionBits.hpp"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using ::testing::HasSubstr;

using quorvel::run::PngExporter;
using quorvel::platform::readFile;
using quorvel::platform::writeTextFile;
using quorvel::testing::ScopedEnv;
using quorvel::testing::TestFolder;
using Strings = std::vector<std::string>;

namespace {

// Width and height follow the viewBox because svgSize falls back to 1024 x 768 for the other
// order. The size must match good640, since a PNG of another size counts as a failed attempt.
const std::string svg640 =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 640 480\"\n    width=\"640\" height=\"480\">"
    "<rect width=\"640\" height=\"480\" fill=\"#336\"/></svg>";

// What a working stand-in converter draws for svg640.
const std::string good640 = quorvel::testing::wholePng(640, 480);

// The order matters: the exporter tries these names from left to right, after rsvg-convert and
// Inkscape.
const Strings linuxBrowsers{"google-chrome", "google-chrome-stable", "chromium", "chromium-browser"};

// The complete error text, so a change of wording in the exporter has to be made here too. The
// labels name every candidate in search order, including those that are not installed.
std::string expectedFailure(const std::string& labels) {
    // The three escaped bytes are an em dash in UTF-8. The space behind them also ends the last
    // hex escape.
    return "Could not render PNG \xE2\x80\x94 none of these worked: " + labels +
           ". Install rsvg-convert, Inkscape, or a Chromium-family browser (Chrome/Chromium/Edge, on PATH or in its "
           "standard install location), or render to a .svg file instead (no extra tools needed).";
}

// Width and height from a PNG's header chunk.
std::pair<unsigned, unsigned> pngSize(const std::string& bytes) {
    // Reads four bytes, most significant first. The casts matter where char is signed: 640 is
    // stored as 0, 0, 2, 128, and a sign-extended 128 would set all the upper bits instead of
    // giving 2 * 256 + 128.
    auto at = [&](std::size_t i) {
        return (unsigned(static_cast<unsigned char>(bytes[i])) << 24) |
               (unsigned(static_cast<unsigned char>(bytes[i + 1])) << 16) |
               (unsigned(static_cast<unsigned char>(bytes[i + 2])) << 8) | unsigned(static_cast<unsigned char>(bytes[i + 3]));
    };
    // 24 bytes are the signature (8), the chunk length and type (4 + 4), then width at offset 16
    // and height at 20. Anything shorter or without the signature gives 0 x 0, which matches no
    // expected size.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    return {at(16), at(20)};
}

// A private temporary folder and stand-in converters: each stub logs "<name> <args...>" as one line.
class PngTest : public ::testing::Test {
protected:
    // Must stay the first member: the paths below are built from it while the fixture is
    // constructed, in order of declaration, and tmpEnv in turn needs tmp.
    TestFolder dir;
    std::string tmp = dir / "tmp";
    std::string bin = dir / "bin";
    // Does not exist until the first stub runs. Tests that export twice either remove it in
    // between or check the count before the second export.
    std::string log = dir / "calls";
    // A stub copies it into its output: `cp '<goodPng>' "$2"`.
    std::string goodPng = dir / "good.png";
    // The exporter puts its SVG working files here, so an empty tmp after an export shows that
    // they were removed.
    ScopedEnv tmpEnv{"TMPDIR", tmp};

    void SetUp() override {
        std::filesystem::create_directories(tmp);
        std::filesystem::create_directories(bin);
        ASSERT_TRUE(writeTextFile(goodPng, good640));
    }
    // Shell words that copy the good PNG to the file named by the shell expression `to`.
    std::string drawTo(const std::string& to) { return "cp '" + goodPng + "' " + to + "\n"; }

    // Writes a stub; body runs after the call is logged.
    void stub(const std::string& name, const std::string& body) {
        // The script logs with printf and echo first and only then sets PATH, because the tests
        // reduce PATH to the stub folder and the body needs tools such as cp, grep and sleep. A
        // logged line looks like "rsvg-convert -o a.png b.svg"; arguments are not quoted, so one
        // containing a space could not be told from two. Writing the same name again replaces the
        // earlier stub.
        std::string path = bin + "/" + name;
        writeTextFile(path, "#!/bin/sh\nprintf '%s' '" + name + "' >> '" + log + "'\n"
                            "for a in \"$@\"; do printf ' %s' \"$a\" >> '" + log + "'; done\necho >> '" + log + "'\n"
                            "PATH=/usr/bin:/bin\n" + body);
        ::chmod(path.c_str(), 0755);
    }
    Strings calls() {
        // A missing log means that no stub was started and gives an empty list, not a failure.
        auto text = readFile(log);
        Strings lines;
        if (!text) return lines;
        std::size_t start = 0;
        // Only text ended by a newline becomes a line.
        for (std::size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text->substr(start, end - start));
        return lines;
    }
    // New files the exporter left beside its output.
    Strings leftovers() {
        // Looks at the top level of dir only. A test whose PNG lies in a subfolder has to check
        // that folder itself.
        Strings names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().starts_with(".quorvel-")) names.push_back(entry.path().string());
        return names;
    }
    std::string svgInTmp() {
        for (const auto& entry : std::filesystem::directory_iterator(tmp)) return entry.path().string();
        return "";
    }
};

} // namespace

TEST(PngExporterSize, ReadsWidthAndHeightAfterTheViewBox) {
    // The fallback of 1024 x 768 applies when the attributes are not whole numbers directly after
    // the viewBox: wrong order, a fraction, a unit, or no svg tag at all. A tab or newline between
    // them is accepted.
    const struct {
        std::string svg;
        PngExporter::Size size;
    } cases[] = {
        {svg640, {640, 480}},
        {"<svg viewBox=\"0 0 1 1\" width=\"12\"\theight=\"34\">", {12, 34}},
        {"<svg width=\"640\" height=\"480\" viewBox=\"0 0 640 480\">", {1024, 768}},
        {"<svg viewBox=\"0 0 1 1\" width=\"640.5\" height=\"480\">", {1024, 768}},
        {"<svg viewBox=\"0 0 1 1\" width=\"640px\" height=\"480\">", {1024, 768}},
        {"no svg here", {1024, 768}},
    };
    for (const auto& c : cases) EXPECT_EQ(PngExporter::svgSize(c.svg), c.size) << c.svg;
    // The value is all digits, so it is read as a size, but it does not fit a 32-bit int. That
    // throws instead of using the fallback.
    EXPECT_THROW(PngExporter::svgSize("<svg viewBox=\"\" width=\"99999999999\" height=\"1\">"), std::runtime_error);
}

TEST(PngExporterSize, ConvertersGetMoreTimeForLargerPictures) {
    using std::chrono::seconds;
    // The limit is the base plus one share for each started megapixel: 0 pixels add none, 1024 x
    // 768 = 786,432 pixels add one, and 5000 x 4000 adds 20.
    const auto base = PngExporter::converterBaseTimeLimit;
    const auto perMegapixel = PngExporter::converterTimePerMegapixel;
    EXPECT_EQ(PngExporter::converterTimeLimit({0, 0}), base);
    EXPECT_EQ(PngExporter::converterTimeLimit({1000, 1000}), base + perMegapixel);
    EXPECT_EQ(PngExporter::converterTimeLimit({1024, 768}), base + perMegapixel);
    EXPECT_EQ(PngExporter::converterTimeLimit({5000, 4000}), base + perMegapixel * 20);
    // Never past the cap, however large the picture says it is; the whole conversion has its own.
    EXPECT_EQ(PngExporter::converterTimeLimit({20000, 20000}), PngExporter::maxConverterTimeLimit);
    // The product is about 4.6e18, which needs 64-bit arithmetic; in 32 bits it would overflow and
    // could miss the cap.
    EXPECT_EQ(PngExporter::converterTimeLimit({INT_MAX, INT_MAX}), PngExporter::maxConverterTimeLimit);
    EXPECT_EQ(PngExporter::timeLimits({640, 480}),
              (PngExporter::TimeLimits{base + perMegapixel, PngExporter::conversionTimeLimit}));
    // One converter that uses its full time must still leave some for those after it.
    EXPECT_GT(PngExporter::conversionTimeLimit, PngExporter::maxConverterTimeLimit);
}

TEST(PngExporterAttempts, CommandLinesInOrder) {
    auto list = PngExporter::attempts("/tmp/quorvel-x.svg", "out/MAP.PNG", 640, 480);
    // The indexes below rely on this count: rsvg-convert, Inkscape and the four Linux browser
    // names.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0], (PngExporter::Attempt{"rsvg-convert", {"rsvg-convert", "-o", "out/MAP.PNG", "/tmp/quorvel-x.svg"}}));
    EXPECT_EQ(list[1], (PngExporter::Attempt{"inkscape", {"inkscape", "/tmp/quorvel-x.svg", "--export-type=png",
                                                          "--export-filename=out/MAP.PNG"}}));
    Strings labels;
    for (std::size_t i = 2; i < list.size(); ++i) labels.push_back(list[i].label);
    EXPECT_EQ(labels, linuxBrowsers);
    // The root flag follows the user running the tests, as attempts() decides it from the process
    // and not from an argument.
    EXPECT_EQ(list[2], PngExporter::browserCommand(640, 480, "out/MAP.PNG", "/tmp/quorvel-x.svg", "google-chrome",
                                                   ::geteuid() == 0));
}

TEST(PngExporterAttempts, BrowserSandboxStaysOnUnlessRoot) {
    // Places the offline switches between the browser's fixed switches and the paths, since the
    // comparison covers order too. Begin and end come from separate calls, which works only while
    // browserOfflineSwitches returns the same container each time.
    auto command = [](std::initializer_list<std::string> head, std::initializer_list<std::string> tail) {
        Strings all(head);
        all.insert(all.end(), PngExporter::browserOfflineSwitches().begin(), PngExporter::browserOfflineSwitches().end());
        all.insert(all.end(), tail);
        return all;
    };
    EXPECT_EQ(PngExporter::browserCommand(640, 480, "a.png", "/tmp/q.svg", "chromium", false).command,
              command({"chromium", "--headless", "--disable-gpu"},
                      {"--window-size=640,480", "--screenshot=a.png", "file:///tmp/q.svg"}));
    // Chromium refuses to start as root with its sandbox on, so root alone gets --no-sandbox. It
    // comes before the offline switches.
    EXPECT_EQ(PngExporter::browserCommand(1024, 768, "a.png", "/tmp/q.svg", "chromium", true).command,
              command({"chromium", "--headless", "--disable-gpu", "--no-sandbox"},
                      {"--window-size=1024,768", "--screenshot=a.png", "file:///tmp/q.svg"}));
}

TEST(PngExporterAttempts, BrowserCandidatesPerSystem) {
    TestFolder dir;
    // All three variables are fixed so that browsers installed on the machine running the tests
    // cannot add candidates.
    ScopedEnv programFiles("ProgramFiles", dir / "PF");
    ScopedEnv programFilesX86("ProgramFiles(x86)", std::nullopt);
    ScopedEnv localAppData("LOCALAPPDATA", dir / "Local");
    EXPECT_EQ(PngExporter::browserCandidates("Linux"), linuxBrowsers);
    // An empty or unrecognised system name is treated like Linux.
    EXPECT_EQ(PngExporter::browserCandidates(""), linuxBrowsers);
    EXPECT_EQ(PngExporter::browserCandidates("Windows 11"), (Strings{"msedge", "chrome", "chromium"}));
    EXPECT_EQ(PngExporter::browserCandidates("Mac OS X"), (Strings{"google-chrome", "chromium"}));
    // browserPathsUnder only builds the paths; whether a browser is there is decided in
    // browserCandidates.
    EXPECT_EQ(PngExporter::browserPathsUnder("C:\\Program Files"),
              (Strings{"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe",
                       "C:\\Program Files\\Microsoft\\Edge\\Application\\msedge.exe"}));
    // Here a backslash is an ordinary file-name character, so the install location is one file.
    std::string chrome = dir / "PF\\Google\\Chrome\\Application\\chrome.exe";
    ASSERT_TRUE(writeTextFile(chrome, ""));
    // Install locations come after the bare names, and only if the file exists: Edge's path under
    // the same folder is missing and stays out. The lower-case name shows that case does not
    // matter.
    EXPECT_EQ(PngExporter::browserCandidates("windows"), (Strings{"msedge", "chrome", "chromium", chrome}));
    // Without an argument the running system decides, so this line expects the tests to run on
    // Linux.
    EXPECT_EQ(PngExporter::browserCandidates(), linuxBrowsers);
}

TEST_F(PngTest, RealRsvgConvertWritesThePng) {
    // This is the one export that keeps the caller's PATH and so depends on what is installed.
    if (!quorvel::platform::exists("/usr/bin/rsvg-convert") && !quorvel::platform::exists("/usr/local/bin/rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is not installed";
    std::string png = dir / "MAP.PNG";
    ASSERT_TRUE(PngExporter::exportPng(svg640, png));
    auto bytes = readFile(png);
    ASSERT_TRUE(bytes);
    // Only the header is compared, because the bytes a real converter writes differ between its
    // versions.
    EXPECT_EQ(pngSize(*bytes), (std::pair<unsigned, unsigned>{640, 480}));
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

TEST_F(PngTest, FirstConverterThatWorksEndsTheSearch) {
    // The command is "rsvg-convert -o <png> <svg>", so in its stub $2 is the output and $3 the
    // SVG.
    stub("rsvg-convert", drawTo("\"$2\""));
    // Would be logged as a second call if the search went on after a success.
    stub("inkscape", "exit 0\n");
    ScopedEnv path("PATH", bin);
    std::string png = dir / "out.png";
    ASSERT_TRUE(PngExporter::exportPng(svg640, png));
    EXPECT_EQ(readFile(png).value(), good640);
    ASSERT_EQ(calls().size(), 1u);
    // The converter draws a new file in a private folder beside the PNG, named so that it can tell the format.
    EXPECT_EQ(calls()[0].rfind("rsvg-convert -o " + dir / ".quorvel-", 0), 0u) << calls()[0];
    EXPECT_THAT(calls()[0], HasSubstr("/map.png ")) << calls()[0];
    EXPECT_THAT(calls()[0], HasSubstr(".png " + tmp + "/quorvel-")) << calls()[0];
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(PngTest, LaterConvertersGetTheirExactCommandLines) {
    // The stub checks the SVG is there and complete while it runs.
    stub("rsvg-convert", "exit 3\n");
    stub("inkscape", "exit 1\n");
    // google-chrome-stable gets no stub, so the search passes over it without a logged call. That
    // leaves four: rsvg-convert, inkscape, google-chrome and chromium.
    stub("google-chrome", "exit 1\n");
    stub("chromium",
         "for a; do case $a in --screenshot=*) out=${a#--screenshot=};; file://*) svg=${a#file://};; esac; done\n"
         "grep -q '</svg>' \"$svg\" && " + drawTo("\"$out\""));
    // Comes after the browser that works, so a fifth logged call would show that the search did
    // not stop.
    stub("chromium-browser", "exit 0\n");
    ScopedEnv path("PATH", bin);
    std::string png = dir / "out.png";
    ASSERT_TRUE(PngExporter::exportPng(svg640, png));
    EXPECT_EQ(readFile(png).value(), good640);
    Strings got = calls();
    ASSERT_EQ(got.size(), 4u);
    // rsvg-convert takes the SVG as its last argument, so the path is whatever follows the last
    // space.
    std::string svgFile = got[0].substr(got[0].rfind(' ') + 1);
    EXPECT_EQ(std::filesystem::path(svgFile).parent_path(), std::filesystem::path(tmp));
    std::string name = std::filesystem::path(svgFile).filename().string();
    EXPECT_TRUE(name.starts_with("quorvel-") && name.ends_with(".svg")) << name;
    // Each attempt draws map.png in a private folder of its own beside the PNG.
    const std::string head = "rsvg-convert -o ";
    // The folder names are not predictable, so the paths are cut out of the log. 18 is the length
    // of "--export-filename=", the last argument for Inkscape; 13 is the length of
    // "--screenshot=", where the path ends at the next space because the file URL follows.
    Strings newPngs{got[0].substr(head.size(), got[0].rfind(' ') - head.size()),
                    got[1].substr(got[1].find("--export-filename=") + 18)};
    for (const std::string& call : {got[2], got[3]}) {
        const std::string shot = call.substr(call.find("--screenshot=") + 13);
        newPngs.push_back(shot.substr(0, shot.find(' ')));
    }
    for (std::size_t i = 0; i < newPngs.size(); ++i) {
        const std::filesystem::path newPng = newPngs[i];
        EXPECT_EQ(newPng.filename(), "map.png");
        EXPECT_EQ(newPng.parent_path().parent_path(), dir.path());
        EXPECT_TRUE(newPng.parent_path().filename().string().starts_with(".quorvel-")) << newPng;
        // No two attempts may share a folder, or the remains of a failed one could pass for the
        // work of the next.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(newPngs[j], newPngs[i]);
    }
    std::string browserArgs = " --headless --disable-gpu";
    if (::geteuid() == 0) browserArgs += " --no-sandbox";
    for (const std::string& offline : PngExporter::browserOfflineSwitches()) browserArgs += " " + offline;
    browserArgs += " --window-size=640,480 --screenshot=";
    // Compares whole lines, so an extra, missing or moved argument fails. Only the generated paths
    // were taken from the log.
    EXPECT_EQ(got, (Strings{"rsvg-convert -o " + newPngs[0] + " " + svgFile,
                            "inkscape " + svgFile + " --export-type=png --export-filename=" + newPngs[1],
                            "google-chrome" + browserArgs + newPngs[2] + " file://" + svgFile,
                            "chromium" + browserArgs + newPngs[3] + " file://" + svgFile}));
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(PngTest, FailedConversionsLeaveTheOldPngAsItWas) {
    // Each stub starts its picture, or empties its output, and then fails; the last one draws a picture
    // but reports failure all the same.
    stub("rsvg-convert", ": > \"$2\"\nexit 1\n");
    // Inkscape's arguments are the SVG, --export-type=png and --export-filename=<png>. The output
    // is therefore $3 with its prefix stripped.
    stub("inkscape", "printf partial > \"${3#--export-filename=}\"\nexit 1\n");
    stub("chromium",
         "for a; do case $a in --screenshot=*) printf png > \"${a#--screenshot=}\";; esac; done\nkill -SEGV $$\n");
    ScopedEnv path("PATH", bin);
    std::string png = dir / "out.png";
    ASSERT_TRUE(writeTextFile(png, "old picture"));
    ::chmod(png.c_str(), 0640);
    auto result = PngExporter::exportPng(svg640, png);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(),
              expectedFailure("rsvg-convert, inkscape, google-chrome, google-chrome-stable, chromium, chromium-browser"));
    // Only the three stubbed converters could run, although the message names all six candidates.
    EXPECT_EQ(calls().size(), 3u);
    EXPECT_EQ(readFile(png).value(), "old picture");
    EXPECT_TRUE(leftovers().empty());
    EXPECT_TRUE(std::filesystem::is_empty(tmp));

    // What a failed converter left is not taken for the work of a later one that writes nothing.
    stub("rsvg-convert", "printf partial > \"$2\"\nexit 1\n");
    // Inkscape's own folder holds no picture, so its status 0 ends the search without a PNG and
    // chromium is not asked.
    stub("inkscape", "exit 0\n");
    EXPECT_FALSE(PngExporter::exportPng(svg640, png));
    EXPECT_EQ(readFile(png).value(), "old picture");
    EXPECT_TRUE(leftovers().empty());

    // The first converter that works replaces it; the file keeps its permission bits.
    stub("inkscape", "exit 1\n");
    // The chromium stub from above is still there and still crashes, so this last candidate is the
    // one that has to deliver.
    stub("chromium-browser", "for a; do case $a in --screenshot=*) " + drawTo("\"${a#--screenshot=}\"") + ";; esac; done\n");
    ASSERT_TRUE(PngExporter::exportPng(svg640, png));
    EXPECT_EQ(readFile(png).value(), good640);
    struct stat info{};
    ASSERT_EQ(::stat(png.c_str(), &info), 0);
    // The mask removes the file type bits. 0640 differs from the 0644 that a new file gets under
    // the common umask 022, so the bits must have been carried over from the old file.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(PngTest, PngBehindALinkReplacesTheFileItNames) {
    stub("rsvg-convert", drawTo("\"$2\""));
    ScopedEnv path("PATH", bin);
    std::filesystem::create_directories(dir / "real");
    ASSERT_TRUE(writeTextFile(dir / "real/map.png", "old"));
    // A relative target is resolved from the folder of the link, so this names dir/real/map.png.
    std::filesystem::create_symlink("real/map.png", dir / "map.png");
    ASSERT_TRUE(PngExporter::exportPng(svg640, dir / "map.png"));
    // Moving the new PNG onto the link's own path would replace the link and leave the real file
    // old. The exporter therefore works beside the file the link leads to, as the logged path
    // below shows.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "map.png"));
    EXPECT_EQ(readFile(dir / "real/map.png").value(), good640);
    EXPECT_EQ(calls()[0].rfind("rsvg-convert -o " + dir / "real/.quorvel-", 0), 0u) << calls()[0];
    // leftovers() does not look into this subfolder, so its entries are counted: only map.png may
    // remain.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "real"), std::filesystem::directory_iterator()), 1);
}

TEST_F(PngTest, PngThatCannotBePutInPlaceIsARunFailure) {
    ScopedEnv path("PATH", bin);
    // The parent folder does not exist, so no private folder can be made beside the output. This
    // throws, whereas a search in which no converter works returns an error value.
    EXPECT_THROW(PngExporter::exportPng(svg640, dir / "missing/out.png"), std::runtime_error);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

TEST(PngExporterAttempts, PathsAreNeverReadAsOptions) {
    // A path gets "./" in front only if its first character is a dash, since a converter would
    // take it for an option. Dashes further in are harmless, and a path that already starts with
    // "./" is left alone.
    const struct {
        std::string path;
        std::string argument;
    } cases[] = {
        {"-Map.png", "./-Map.png"}, {"-dir/.quorvel-x.png", "./-dir/.quorvel-x.png"}, {"--", "./--"},
        {"Map.png", "Map.png"},     {"./-Map.png", "./-Map.png"},                     {"/tmp/-x.svg", "/tmp/-x.svg"},
        {"a-b.png", "a-b.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(PngExporter::pathArgument(c.path), c.argument) << c.path;

    auto list = PngExporter::attempts("-tmp/quorvel-x.svg", "-Map.png", 640, 480);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].command, (Strings{"rsvg-convert", "-o", "./-Map.png", "./-tmp/quorvel-x.svg"}));
    EXPECT_EQ(list[1].command,
              (Strings{"inkscape", "./-tmp/quorvel-x.svg", "--export-type=png", "--export-filename=./-Map.png"}));
    // Built from paths that already carry the prefix, which must not be added a second time.
    EXPECT_EQ(list[2], PngExporter::browserCommand(640, 480, "./-Map.png", "./-tmp/quorvel-x.svg", "google-chrome",
                                                   ::geteuid() == 0));
}

// The search ends without a PNG when every converter fails, and when one reports success but writes
// nothing (the first converter that reports success decides). Either way the message names every
// converter and nothing is left behind.
struct FailedSearch {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique.
    const char* name;
    // Pairs of stub name and script body. Candidates not listed here are not found on PATH.
    std::vector<std::pair<std::string, std::string>> stubs;
    // Shows where the search stopped, which the error message cannot, as it is the same in both
    // cases.
    std::size_t converterCalls;
};
// googletest finds this overload through the parameter's type; without it a failure would print
// the struct as raw bytes.
void PrintTo(const FailedSearch& search, std::ostream* out) { *out << search.name; }

class PngFailedSearchTest : public PngTest, public ::testing::WithParamInterface<FailedSearch> {};

TEST_P(PngFailedSearchTest, MessageNamesEveryConverter) {
    for (const auto& [name, body] : GetParam().stubs) stub(name, body);
    ScopedEnv path("PATH", bin);
    auto result = PngExporter::exportPng(svg640, dir / "out.png");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(),
              expectedFailure("rsvg-convert, inkscape, google-chrome, google-chrome-stable, chromium, chromium-browser"));
    EXPECT_EQ(calls().size(), GetParam().converterCalls);
    EXPECT_FALSE(quorvel::platform::exists(dir / "out.png"));
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

// Gives names such as PngTest/PngFailedSearchTest.MessageNamesEveryConverter/NothingWorks.
INSTANTIATE_TEST_SUITE_P(
    PngTest, PngFailedSearchTest,
    ::testing::Values(
        FailedSearch{"NothingWorks", {{"rsvg-convert", "exit 1\n"}, {"chromium", "kill -SEGV $$\n"}}, 2},
        FailedSearch{"SuccessWithoutAFileStopsTheSearch",
                     {{"rsvg-convert", "exit 0\n"}, {"inkscape", "printf png > \"${3#--export-filename=}\"\n"}},
                     1}),
    [](const ::testing::TestParamInfo<FailedSearch>& info) { return std::string(info.param.name); });

TEST_F(PngTest, AnOldPngLeftInPlaceIsNotSuccess) {
    std::string png = dir / "out.png";
    ASSERT_TRUE(writeTextFile(png, "old picture"));
    stub("rsvg-convert", "exit 0\n");
    ScopedEnv path("PATH", bin);
    // The output path exists before and after the run, so its existence proves nothing. What
    // counts is whether the converter wrote the new file it was asked for.
    EXPECT_FALSE(PngExporter::exportPng(svg640, png));
    EXPECT_EQ(readFile(png).value(), "old picture");
    stub("rsvg-convert", drawTo("\"$2\""));
    EXPECT_TRUE(PngExporter::exportPng(svg640, png));
    EXPECT_EQ(readFile(png).value(), good640);
}

TEST_F(PngTest, TemporaryFileThatCannotBeCreatedIsARunFailure) {
    ::chmod(tmp.c_str(), 0500);
    ScopedEnv path("PATH", bin);
    // Root ignores permission bits, so the export goes through underPermissionBits for the
    // read-only tmp to have an effect. The outcome comes back as text and is checked outside.
    const auto outcome = quorvel::testing::underPermissionBits([&]() -> std::string {
        try {
            PngExporter::exportPng(svg640, dir / "out.png");
            return "exported";
        } catch (const std::runtime_error&) {
            return "run failure";
        }
    });
    EXPECT_EQ(outcome, "run failure");
    EXPECT_TRUE(calls().empty());
}

namespace {

// Gone, or ended and waiting only to be reaped by whoever inherited it.
bool processGone(pid_t pid) {
    // The line reads like "4711 (sleep) S 1 ...", with the state after the program name. The name
    // may itself contain parentheses, hence the search for the last one. No file means the process
    // is gone; state Z means it has ended but has not been reaped.
    std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat").value_or("");
    auto close = stat.rfind(')');
    return close == std::string::npos || stat.compare(close, 3, ") Z") == 0;
}

// A killed process takes a moment to go; this waits for it, within a bound far above that moment.
bool becomesGone(pid_t pid) {
    // At most 1000 waits of 10 ms, about ten seconds, ending as soon as the process is gone.
    for (int i = 0; i < 1000 && !processGone(pid); ++i) ::usleep(10000);
    return processGone(pid);
}

// A logged call split at its spaces (the test paths have none).
Strings words(const std::string& line) {
    Strings list;
    std::size_t start = 0;
    for (std::size_t end; (end = line.find(' ', start)) != std::string::npos; start = end + 1)
        list.push_back(line.substr(start, end - start));
    // The last word has no space after it. Because it is added in any case, the list is never
    // empty and back() is valid even for an empty line.
    list.push_back(line.substr(start));
    return list;
}

// Uses plain href without the xlink namespace, the form for which Inkscape is given a converted
// copy.
const std::string svgWithUse =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\" width=\"8\" height=\"8\">"
    "<defs><symbol id=\"door\"><rect width=\"2\" height=\"2\"/></symbol></defs><use href=\"#door\"/></svg>";

} // namespace

TEST_F(PngTest, AConverterThatNeverEndsIsKilledAndTheNextOneTried) {
    // Short, but long enough for a loaded machine to start the stub and its child.
    const PngExporter::TimeLimits limits{std::chrono::seconds(1), std::chrono::minutes(10)};
    // The shell starts a child, notes its process id and waits. Killing only the shell would leave
    // the sleep running, so the time limit has to end the converter together with its children.
    stub("rsvg-convert", "sleep 1000 &\necho $! > '" + dir / "child" + "'\nwait\n");
    stub("inkscape", drawTo("\"${3#--export-filename=}\""));
    ScopedEnv path("PATH", bin);
    std::string png = dir / "out.png";
    ASSERT_TRUE(PngExporter::exportPng(svg640, png, limits));
    EXPECT_EQ(readFile(png).value(), good640);
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_TRUE(calls()[1].starts_with("inkscape ")) << calls()[1];
    auto child = readFile(dir / "child");
    ASSERT_TRUE(child);
    // atol stops at the newline that echo wrote after the number.
    EXPECT_TRUE(becomesGone(static_cast<pid_t>(std::atol(child->c_str())))) << "the converter's child outlived it";
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

TEST_F(PngTest, OnlyInkscapeDrawsFromTheCopyWithXlinkReferences) {
    // Each stub keeps the SVG it was given, then fails so that the next one runs.
    stub("rsvg-convert", "cp \"$3\" '" + dir / "rsvg.svg" + "'\nexit 1\n");
    stub("inkscape", "cp \"$1\" '" + dir / "inkscape.svg" + "'\nexit 1\n");
    stub("chromium", "for a; do case $a in file://*) cp \"${a#file://}\" '" + dir / "chromium.svg" +
                         "';; esac; done\nexit 1\n");
    ScopedEnv path("PATH", bin);
    EXPECT_FALSE(PngExporter::exportPng(svgWithUse, dir / "out.png"));
    EXPECT_EQ(readFile(dir / "rsvg.svg").value_or(""), svgWithUse);
    EXPECT_EQ(readFile(dir / "chromium.svg").value_or(""), svgWithUse);
    std::string copy = readFile(dir / "inkscape.svg").value_or("");
    EXPECT_THAT(copy, HasSubstr("xmlns:xlink=\"http://www.w3.org/1999/xlink\"")) << copy;
    // The copy keeps href and adds xlink:href with the same value, and the root element must
    // declare the prefix for the copy to be well-formed.
    EXPECT_THAT(copy, HasSubstr("<use href=\"#door\" xlink:href=\"#door\"/>")) << copy;
    Strings got = calls();
    ASSERT_EQ(got.size(), 3u);
    // The SVG is the last word of the rsvg-convert call but the first argument, word 1, of the
    // Inkscape call.
    const std::string original = words(got[0]).back();
    const std::string inkscapeFile = words(got[1])[1];
    EXPECT_NE(inkscapeFile, original);
    EXPECT_EQ(std::filesystem::path(inkscapeFile).parent_path(), std::filesystem::path(tmp));
    EXPECT_TRUE(std::filesystem::is_empty(tmp));

    // A picture without references needs no copy: Inkscape draws the same file as the others.
    std::filesystem::remove(log);
    EXPECT_FALSE(PngExporter::exportPng(svg640, dir / "out.png"));
    got = calls();
    ASSERT_EQ(got.size(), 3u);
    // The same stubs run again on svg640, which has no use element, and both calls now name one
    // file.
    EXPECT_EQ(words(got[1])[1], words(got[0]).back());
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

TEST_F(PngTest, AFileThatIsNotAWholePngOfThePictureIsAFailedAttempt) {
    std::string badCrc = good640;
    // The last 12 bytes are IEND and the 4 before them the CRC of the preceding chunk, so this
    // byte is covered by that CRC. Flipping one bit keeps every length intact, and only the CRC
    // can reveal it.
    badCrc[good640.size() - 20] ^= 1;  // inside IDAT
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", "garbage"},
        {"cut before IEND", good640.substr(0, good640.size() - 12)},
        {"another size", quorvel::testing::wholePng(480, 640)},
        {"a broken CRC", badCrc},
    };
    std::string png = dir / "out.png";
    ScopedEnv path("PATH", bin);
    // Each round restores the log, the old picture and all three stubs, because the second export
    // of the previous round changed them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(log);
        ASSERT_TRUE(writeTextFile(dir / "bad.png", c.bytes));
        ASSERT_TRUE(writeTextFile(png, "old picture"));
        // Like Inkscape cut off by a size limit: a stray file beside its output, then status 0.
        stub("rsvg-convert", "cp '" + dir / "bad.png" + "' \"$2\"\n: > \"$(dirname \"$2\")/.goutputstream-X1\"\n");
        stub("inkscape", "cp '" + dir / "bad.png" + "' \"${3#--export-filename=}\"\n");
        stub("chromium", "exit 1\n");
        EXPECT_FALSE(PngExporter::exportPng(svg640, png));
        EXPECT_EQ(readFile(png).value(), "old picture");
        // A bad file with status 0 is a failed attempt and the search goes on, so all three stubs
        // run. Status 0 with no file at all would have ended it after the first.
        EXPECT_EQ(calls().size(), 3u);
        // The next converter that draws a whole PNG replaces it.
        stub("inkscape", drawTo("\"${3#--export-filename=}\""));
        ASSERT_TRUE(PngExporter::exportPng(svg640, png));
        EXPECT_EQ(readFile(png).value(), good640);
        std::vector<std::string> names;
        // Lists everything in the folder, unlike leftovers(), so that the stray .goutputstream
        // file would be noticed as well. Directory order is unspecified, hence the sort.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (Strings{"bad.png", "bin", "calls", "good.png", "out.png", "tmp"}));
        EXPECT_TRUE(std::filesystem::is_empty(tmp));
    }
}

TEST(PngExporterSize, PicturesTooLargeToDrawInReasonableTimeAreRefused) {
    // Both limits apply on their own: 32768 x 10 is a small picture with one side too long, while
    // 16000 x 16000 = 256 million pixels has allowed sides but exceeds 250 million. 16000 x 15000
    // = 240 million passes.
    const struct {
        PngExporter::Size size;
        bool drawn;
    } cases[] = {
        {{1024, 768}, true},   {{PngExporter::maxPictureSide, 7000}, true}, {{16000, 15000}, true},
        {{32768, 10}, false},  {{10, 32768}, false},                          {{16000, 16000}, false},
        {{300220, 300292}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PngExporter::checkPictureSize(c.size).has_value(), c.drawn) << c.size.width << " x " << c.size.height;
    // The text spells out both limits, so changing either one means changing it here as well.
    EXPECT_EQ(PngExporter::checkPictureSize({300220, 300292}).error(),
              "Cannot render PNG: the picture is 300220 x 300292 pixels, larger than the converters draw in "
              "reasonable time (at most 32767 pixels a side and 250 million pixels); render to a .svg file "
              "instead (no extra tools needed).");
}

TEST_F(PngTest, APictureTooLargeIsRefusedBeforeAnyConverterStarts) {
    stub("rsvg-convert", drawTo("\"$2\""));
    ScopedEnv path("PATH", bin);
    std::string png = dir / "out.png";
    ASSERT_TRUE(writeTextFile(png, "old picture"));
    // The size is taken from the SVG's own attributes, so the refusal needs no drawing. The
    // working stub makes the empty log below meaningful.
    const std::string huge = "<svg viewBox=\"0 0 300220 300292\" width=\"300220\" height=\"300292\"></svg>";
    auto result = PngExporter::exportPng(huge, png);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), PngExporter::checkPictureSize({300220, 300292}).error());
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(readFile(png).value(), "old picture");
    EXPECT_TRUE(leftovers().empty());
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

TEST_F(PngTest, TheWholeConversionHasATimeLimit) {
    // Each converter could use a second, but all of them together only a second and a half: the
    // third is never started.
    const PngExporter::TimeLimits limits{std::chrono::seconds(1), std::chrono::milliseconds(1500)};
    // exec turns the shell itself into the sleep, so there is no child process in this case.
    for (const char* name : {"rsvg-convert", "inkscape", "google-chrome"}) stub(name, "exec sleep 1000\n");
    ScopedEnv path("PATH", bin);
    auto result = PngExporter::exportPng(svg640, dir / "out.png", limits);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(),
              expectedFailure("rsvg-convert, inkscape, google-chrome, google-chrome-stable, chromium, chromium-browser"));
    // rsvg-convert uses its full second and Inkscape the remaining half, after which no time is
    // left for google-chrome. The message still names all six.
    EXPECT_EQ(calls().size(), 2u);
    EXPECT_TRUE(leftovers().empty());
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
}
