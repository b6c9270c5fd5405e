// Reading the description: a file replaces malformed UTF-8, standard input refuses it.
#include "RunQuorvel.hpp"

#include "quorvel/run/Cli.hpp"
#include "quorvel/run/RunFailure.hpp"

#include <gtest/gtest.h>

using quorvel::run::Cli;
using quorvel::run::RunFailure;
using namespace quorvel::testing;

// Feeds map descriptions to the program in two ways. Direct calls into Cli check decoding,
// whole-file reading and the size limit inside the test process, while runQuorvel starts the built
// program and checks its exit status and streams. Decoding is tested as a pair, replacement for
// file bytes and refusal for standard input, and the whole runs show the same split from outside.
// Input files are made in a TempFolder local to the test or lambda that uses them, so no test
// leans on files of another.
TEST(CliInput, FileBytesBecomeTextWithReplacement) {
    EXPECT_EQ(Cli::decodeFile("map dungeon\r\n"), "map dungeon\r\n");
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the b
    // would join \xff. The closing \xc3 opens a two-byte sequence that the text ends before
    // completing, which costs one U+FFFD.
    EXPECT_EQ(Cli::decodeFile("a\xff" "b\xc3"), "a\uFFFD" "b\uFFFD");
    EXPECT_EQ(Cli::decodeFile("\xEF\xBB\xBFmap"), "\uFEFFmap");  // decoding keeps the mark; reading drops it
    // ED may not be followed by A0, so ED is malformed alone, and A0 and 80 are then stray
    // continuation bytes: three bytes, three replacements.
    EXPECT_EQ(Cli::decodeFile("\xed\xa0\x80"), "\uFFFD\uFFFD\uFFFD");  // an encoded surrogate is malformed
}

TEST(CliInput, StandardInputMustBeValidUtf8) {
    EXPECT_EQ(Cli::decodeStandardInput("map \u00e9\r\n\xEF\xBB\xBF"), "map \u00e9\r\n\uFEFF");
    EXPECT_EQ(Cli::decodeStandardInput("\uFFFD"), "\uFFFD");  // a real U+FFFD is no malformed sequence
    // In turn: a byte that UTF-8 has no use for, a sequence cut off by the end, an overlong form
    // of '/', and a surrogate.
    for (const std::string bytes : {"\xff", "a\xc3", "\xc0\xaf", "\xed\xa0\x80"}) {
        EXPECT_THROW(Cli::decodeStandardInput(bytes), RunFailure);
    }
}

TEST(CliInput, ReadsTheNamedFileWhole) {
    TempFolder dir;
    // The length 17 is needed because the text holds a NUL, at which a plain C string would stop:
    // 13 bytes up to the line feed, then NUL, x, \xff and a line feed. It must be recounted when
    // the literal changes.
    const std::string bytes = std::string("map dungeon\r\n\0x\xff\n", 17) + std::string(200000, 'a');
    writeFileBytes(dir.path() / "m.txt", bytes);
    EXPECT_EQ(Cli::readInput((dir.path() / "m.txt").string()), Cli::decodeFile(bytes));
}

TEST(CliInput, UnreadableInputEndsTheRun) {
    TempFolder dir;
    struct Case { std::vector<std::string> args; std::string err; };
    // The value "-" after -i is looked up as a file of that name, not taken as standard input. A
    // folder can be opened for reading and fails only at the first read, hence "Cannot read"
    // instead of "Cannot open".
    const std::vector<Case> cases = {
        {{"missing.txt"}, "Cannot open input file 'missing.txt': No such file or directory\n"},
        {{"-i", "missing.txt", "-o", "out.svg"}, "Cannot open input file 'missing.txt': No such file or directory\n"},
        {{"-i", "-"}, "Cannot open input file '-': No such file or directory\n"},
        {{dir.path().string()}, "Cannot read input file '" + dir.path().string() + "': Is a directory\n"},
    };
    for (const auto& c : cases) {
        // Valid text waits on standard input, so a run that fell back to it would print a picture
        // and fail the checks below.
        const auto r = runQuorvel(c.args, {.stdinBytes = "map dungeon\n"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(CliInput, MalformedStandardInputEndsTheRun) {
    const auto r = runQuorvel({}, {.stdinBytes = "map dungeon \"Keep\xff\"\n"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Standard input is not valid UTF-8 text\n");
}

TEST(CliRoads, HexcrawlParseErrorsAndTheCapitalisedHeader) {
    TempFolder dir;
    writeFileBytes(dir.path() / "hex.txt", "# comment\n\nmap hexcrawl \"World\"\nbogus\n");
    writeFileBytes(dir.path() / "cap.txt", "map Hexcrawl\n");
    const auto hex = runQuorvel({(dir.path() / "hex.txt").string()});
    const auto cap = runQuorvel({(dir.path() / "cap.txt").string()});
    EXPECT_EQ(hex.status, 1);
    EXPECT_EQ(hex.out, "");
    EXPECT_EQ(hex.err.rfind("Parse error at line 4: ", 0), 0u) << hex.err;
    // "Hexcrawl" is no hexcrawl kind word: the dungeon parser judges the header.
    EXPECT_EQ(cap.status, 1);
    EXPECT_EQ(cap.err, "Parse error at line 1: Expected 'map dungeon' or 'map building' but got: map Hexcrawl\n");
}

TEST(CliInput, ByteOrderMarkAtTheStartIsDropped) {
    // From a file and from standard input, the picture, the editor link and the output name are those
    // of the text without it.
    const std::string text = "map dungeon \"Keep\"\nroom a 3x3\n";
    // Gives back the run's result together with Keep.svg, the name that "-o .svg" derives from the
    // title. The file must be read here, before the folder goes with the lambda.
    const auto run = [](const std::string& bytes, bool fromFile, std::vector<std::string> args) {
        TempFolder work;
        writeFileBytes(work.path() / "in.txt", bytes);
        if (fromFile) args.push_back("in.txt");
        const auto r = runQuorvel(args, {.stdinBytes = fromFile ? "" : bytes, .workDir = work.path()});
        return std::pair{r, readFileBytes(work.path() / "Keep.svg")};
    };
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{}, {"--url"}, {"-o", ".svg"}}) {
        const auto [plain, plainFile] = run(text, true, args);
        ASSERT_EQ(plain.status, 0) << plain.err;
        for (const bool fromFile : {true, false}) {
            const auto [marked, markedFile] = run("\xEF\xBB\xBF" + text, fromFile, args);
            EXPECT_EQ(marked.status, 0) << marked.err;
            EXPECT_EQ(marked.err, plain.err);
            // Compared inside EXPECT_TRUE so that a mismatch does not print two whole pictures.
            EXPECT_TRUE(marked.out == plain.out);
            EXPECT_TRUE(markedFile == plainFile);
        }
    }
}

TEST(CliInput, InputBeyondTheLimitIsRefused) {
    TempFolder dir;
    // The sizes stand at and just past 65536 as well as far below it. Each is read with a limit
    // one byte short, which must fail, and with a limit equal to the size, which must pass.
    for (const std::size_t size : {std::size_t{100}, std::size_t{1} << 16, (std::size_t{1} << 16) + 1}) {
        writeFileBytes(dir.path() / "in.txt", std::string(size, 'a'));
        for (const std::size_t limit : {size - 1, size}) {
            // Opened afresh for each limit, since a read moves the file position; the pointer
            // closes the file even when readBytes throws.
            std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen((dir.path() / "in.txt").c_str(), "rb"),
                                                                 &std::fclose);
            ASSERT_TRUE(file);
            if (limit < size) {
                try {
                    Cli::readBytes(file.get(), "input file 'in.txt'", limit);
                    ADD_FAILURE() << size;
                } catch (const RunFailure& failure) {
                    EXPECT_EQ(std::string(failure.what()),
                              "Input file 'in.txt' is larger than the limit of " + std::to_string(limit) + " bytes");
                }
            } else {
                EXPECT_EQ(Cli::readBytes(file.get(), "input file 'in.txt'", limit).size(), size);
            }
        }
    }
}
