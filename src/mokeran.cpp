// The start-up routine of もけらん (the main window is in main.cpp).
#include "about.h"
#include "command_line.h"
#include "language.h"
#include "main.h"
#include "vcl/StdCtrls.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <optional>

// The command line is answered under a QCoreApplication, which needs no display. Its scope ends
// before the QApplication is built because only one application object may exist at a time.
int main(int argc, char *argv[])
{
    {
        QCoreApplication probe(argc, argv); // for the arguments in the locale's encoding
        QCoreApplication::setApplicationName(QStringLiteral("mokeran"));
        InstallTranslations(DesktopLanguage());
        if (const std::optional<int> exitCode =
                AnswerCommandLine(QCoreApplication::arguments(), stdout, stderr))
            return *exitCode;
        TForm1::StartFolders = FoldersOnCommandLine(QCoreApplication::arguments());
    }
    QApplication qtApplication(argc, argv);
    // The translators installed above went with the probe's application object, so they are
    // installed again here, before the title is translated.
    InstallTranslations(DesktopLanguage());
    SubstituteMissingFonts();
    TApplication application;
    Application->Title = QCoreApplication::translate("mokeran", "SR2 もけらん");
    Application->CreateForm(Form1);
    Application->CreateForm(frmAbout);
    Application->Run();
    return 0;
}
