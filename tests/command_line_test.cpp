/*
 * Checks what the program makes of its arguments: an exit code when it has answered or refused
 * them, no value when the window is to open. A table runs AnswerCommandLine with temporary files
 * in place of the standard streams, and Read fetches what was printed. Separate tests cover the
 * folders taken from the line and the usage text after a refusal.
 */
#include "command_line.h"

#include <QDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

struct CommandLineCase
{
    const char *name;
    QStringList arguments; // after the program's name
    // No value leaves the arguments to the window; 0 is an answer and 2 a refusal.
    std::optional<int> exitCode;
    const char *output; // the start of what is printed there
    const char *errors;
};

void PrintTo(const CommandLineCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string Read(std::FILE *file)
{
    // Going back to the start is needed between writing and reading the same stream, and lets the
    // file be read again for a failure message.
    std::rewind(file);
    std::string text;
    // An int holds EOF apart from the byte 0xFF, which a char might not.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += char(c);
    return text;
}

class CommandLine : public testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLine, IsAnsweredRefusedOrLeftToTheWindow)
{
    const CommandLineCase &c = GetParam();
    std::FILE *output = std::tmpfile();
    std::FILE *errors = std::tmpfile();
    EXPECT_EQ(
        AnswerCommandLine(QStringList{QStringLiteral("mokeran")} + c.arguments, output, errors),
        c.exitCode);
    EXPECT_TRUE(Read(output).starts_with(c.output)) << Read(output);
    EXPECT_TRUE(Read(errors).starts_with(c.errors)) << Read(errors);
    std::fclose(output);
    std::fclose(errors);
}

// "-style" needs a value, so it is refused when it stands last, while "-reverse" takes none and
// leaves "/tmp" as the second folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(
        CommandLineCase{"none", {}, std::nullopt, "", ""},
        CommandLineCase{"version", {"--version"}, 0, "mokeran " MOKERAN_VERSION "\n", ""},
        CommandLineCase{"help", {"-h"}, 0, "Usage: ", ""},
        // What a session manager restarts the program with, and Qt's other options.
        CommandLineCase{"qt_options",
                        {"-session", "1_2", "-style=Fusion", "--platform", "xcb", "-reverse"},
                        std::nullopt,
                        "",
                        ""},
        CommandLineCase{"unknown_option", {"--bogus"}, 2, "", "mokeran: Unknown option 'bogus'."},
        CommandLineCase{"unknown_after_a_qt_option", {"-reverse", "-x"}, 2, "", "mokeran: "},
        CommandLineCase{"qt_option_without_its_value", {"-style"}, 2, "", "mokeran: "},
        CommandLineCase{"two_folders", {"/sr2", "-reverse", "/tmp"}, std::nullopt, "", ""},
        CommandLineCase{
            "three_folders", {"/a", "/b", "/c"}, 2, "", "mokeran: フォルダは 2 つまで"}),
    [](const auto &row) { return std::string(row.param.name); });

// Folders come whole, a relative one from the working folder, whatever Qt's options stand
// between them.
TEST(CommandLine, FoldersAreMadeAbsolute)
{
    // "Fusion" is the value of "-style" and no folder. With /work as the working folder, "replays"
    // becomes "/work/replays".
    EXPECT_EQ(FoldersOnCommandLine({QStringLiteral("mokeran"), QStringLiteral("/sr2"),
                                    QStringLiteral("-style"), QStringLiteral("Fusion"),
                                    QStringLiteral("replays")}),
              (std::vector<std::string>{"/sr2", QDir::currentPath().toStdString() + "/replays"}));
    EXPECT_TRUE(FoldersOnCommandLine({QStringLiteral("mokeran")}).empty());
}

TEST(CommandLine, RefusalPrintsTheUsage)
{
    std::FILE *errors = std::tmpfile();
    AnswerCommandLine({QStringLiteral("mokeran"), QStringLiteral("--bogus")}, stdout, errors);
    // The usage is searched for anywhere, because the message about the option comes before it.
    EXPECT_NE(Read(errors).find("Usage: "), std::string::npos);
    std::fclose(errors);
}

} // namespace
