/*
 * Reads the command line in two separate passes over the same option table. AnswerCommandLine
 * decides whether the run ends at once, with text on one of the given streams and an exit code, or
 * goes on; FoldersOnCommandLine then extracts the folders for a run that goes on. Each builds its
 * own TCommandLine, so they share no state and must be given the same arguments to agree.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// What Qt itself takes from the command line (the GUI and widget options, and those of its X11
// platform), with whether each takes a value; a session manager restarts with -session.
QList<QCommandLineOption> QtOptions()
{
    // A name missing here would make its value look like a folder: with "-style fusion", "fusion"
    // would become the first positional argument. A flag wrongly listed here would swallow the
    // folder after it.
    const char *const withValue[] = {"platform",      "platformpluginpath",
                                     "platformtheme", "plugin",
                                     "qmljsdebugger", "qwindowgeometry",
                                     "qwindowicon",   "qwindowtitle",
                                     "session",       "display",
                                     "geometry",      "title",
                                     "icon",          "name",
                                     "style",         "stylesheet",
                                     "visual",        "ncols",
                                     "cmap"};
    const char *const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    QList<QCommandLineOption> options;
    for (const char *name : withValue)
        options << QCommandLineOption(QString::fromLatin1(name), QString(),
                                      QStringLiteral("value"));
    for (const char *name : flags)
        options << QCommandLineOption(QString::fromLatin1(name));
    for (QCommandLineOption &option : options)
        option.setFlags(QCommandLineOption::HiddenFromHelp);
    return options;
}

// The program's options and arguments.
struct TCommandLine
{
    TCommandLine()
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions); // as Qt's own
        parser.setApplicationDescription(QCoreApplication::translate(
            "mokeran", "SR2 もけらん: SR2 のリプレイをゲームのフォルダと一時フォルダの間で移し、"
                       "ゲームのセーブデータをバックアップします。"));
        parser.addOptions({help, version});
        parser.addOptions(QtOptions());
        // The brackets are split over the two syntax strings so that the usage line joins them as
        // "[SR2-FOLDER [TEMP-FOLDER]]": the second folder can only follow a first.
        parser.addPositionalArgument(
            QStringLiteral("SR2-FOLDER"),
            QCoreApplication::translate("mokeran", "この実行で SR2 のリストが開くフォルダ。"),
            QStringLiteral("[SR2-FOLDER"));
        parser.addPositionalArgument(
            QStringLiteral("TEMP-FOLDER"),
            QCoreApplication::translate("mokeran",
                                        "この実行で一時フォルダのリストが開くフォルダ。"),
            QStringLiteral("[TEMP-FOLDER]]"));
    }

    QCommandLineParser parser;
    const QCommandLineOption help{
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("mokeran", "このヘルプを表示して終了します。")};
    const QCommandLineOption version{
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("mokeran", "バージョンを表示して終了します。")};
};

constexpr qsizetype kMostFolders = 2;

} // namespace

std::optional<int> AnswerCommandLine(const QStringList &arguments, std::FILE *output,
                                     std::FILE *errors)
{
    TCommandLine commandLine;
    QCommandLineParser &parser = commandLine.parser;
    // parse only records an error, where process would print it and exit by itself; the caller
    // keeps control of the streams and the exit code.
    const bool parsed = parser.parse(arguments);
    // Refusal comes before help and version, so "--help" with an unknown option or with three
    // folders still gives 2.
    if (!parsed || parser.positionalArguments().size() > kMostFolders) {
        const QString error =
            parsed ? QCoreApplication::translate(
                         "mokeran", "フォルダは 2 つまでです: SR2 のフォルダと一時フォルダ。")
                   : parser.errorText();
        std::fprintf(errors, "mokeran: %s\n\n%s", qPrintable(error), qPrintable(parser.helpText()));
        return 2;
    }
    if (parser.isSet(commandLine.help)) {
        std::fputs(qPrintable(parser.helpText()), output);
        return 0;
    }
    if (parser.isSet(commandLine.version)) {
        std::fprintf(output, "mokeran %s\n", MOKERAN_VERSION);
        return 0;
    }
    return std::nullopt;
}

std::vector<std::string> FoldersOnCommandLine(const QStringList &arguments)
{
    TCommandLine commandLine;
    std::vector<std::string> folders;
    // A failed parse gives an empty list. The limit of two folders is not applied here, so three
    // arguments would give three entries.
    if (!commandLine.parser.parse(arguments))
        return folders;
    // Relative names are resolved against the working directory at the time of the call: "sr2" in
    // /home becomes "/home/sr2".
    for (const QString &folder : commandLine.parser.positionalArguments())
        folders.push_back(
            QFile::encodeName(QDir::current().absoluteFilePath(folder)).toStdString());
    return folders;
}
