#include "command_line.h"

#include <QCommandLineParser>

namespace {

// What Qt itself takes from the command line (the GUI and widget options, and those of its X11
// platform), with whether each takes a value; a session manager restarts with -session.
QList<QCommandLineOption> QtOptions()
{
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

} // namespace

std::optional<int> AnswerCommandLine(const QStringList &arguments, std::FILE *output,
                                     std::FILE *errors)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions); // as Qt's own
    parser.setApplicationDescription(
        QStringLiteral("SR2 もけらん: moves SR2 replays between the game's folder and a "
                       "holding folder, and backs up the game's save data."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays the version and exits."));
    parser.addOptions({help, version});
    parser.addOptions(QtOptions());
    if (!parser.parse(arguments)) {
        std::fprintf(errors, "mokeran: %s\n\n%s", qPrintable(parser.errorText()),
                     qPrintable(parser.helpText()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), output);
        return 0;
    }
    if (parser.isSet(version)) {
        std::fprintf(output, "mokeran %s\n", MOKERAN_VERSION);
        return 0;
    }
    return std::nullopt;
}
