// The start-up routine of もけらん (the main window is in main.cpp).
#include "about.h"
#include "command_line.h"
#include "main.h"
#include "vcl/StdCtrls.h"

#include <QApplication>
#include <cstdio>
#include <optional>

int main(int argc, char *argv[])
{
    {
        QCoreApplication probe(argc, argv); // for the arguments in the locale's encoding
        QCoreApplication::setApplicationName(QStringLiteral("mokeran"));
        if (const std::optional<int> exitCode =
                AnswerCommandLine(QCoreApplication::arguments(), stdout, stderr))
            return *exitCode;
        TForm1::StartFolders = FoldersOnCommandLine(QCoreApplication::arguments());
    }
    QApplication qtApplication(argc, argv);
    SubstituteMissingFonts();
    TApplication application;
    Application->Title = QStringLiteral("SR2 もけらん");
    Application->CreateForm(Form1);
    Application->CreateForm(frmAbout);
    Application->Run();
    return 0;
}
