// The start-up routine of もけらん (the main window is in main.cpp).
#include "about.h"
#include "main.h"
#include "vcl/StdCtrls.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication qtApplication(argc, argv);
    SubstituteMissingFonts();
    TApplication application;
    Application->Title = QStringLiteral("SR2 もけらん");
    Application->CreateForm(Form1);
    Application->CreateForm(frmAbout);
    Application->Run();
    return 0;
}
