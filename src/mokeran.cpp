// The start-up routine of もけらん (the main window is in main.cpp).
#include "about.h"
#include "main.h"
#include "vcl/StdCtrls.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <optional>

namespace {

// --help and --version are answered without a display and without the window; every other
// argument is left to Qt. The exit code when one was answered.
std::optional<int> AnswerCommandLine(int argc, char *argv[])
{
    QCoreApplication probe(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mokeran"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MOKERAN_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("SR2 もけらん: moves SR2 replays between the game's folder and a "
                       "holding folder, and backs up the game's save data."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays the version and exits."));
    parser.addOptions({help, version});
    parser.parse(QCoreApplication::arguments()); // Qt's own options are not ours to refuse
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("mokeran %s\n", MOKERAN_VERSION);
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> exitCode = AnswerCommandLine(argc, argv))
        return *exitCode;
    QApplication qtApplication(argc, argv);
    SubstituteMissingFonts();
    TApplication application;
    Application->Title = QStringLiteral("SR2 もけらん");
    Application->CreateForm(Form1);
    Application->CreateForm(frmAbout);
    Application->Run();
    return 0;
}
