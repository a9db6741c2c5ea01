// The main window and the about box made as the start-up routine makes them, inside an
// AppFixture, with the window's private state open to the test.
#pragma once

#include "AppFixture.h"
#include "about.h"
#include "main.h"

class TestForm1 : public TForm1
{
public:
    using TForm1::FBackedUp;
    using TForm1::FImported;
    using TForm1::FSr2Dir;
    using TForm1::FTmpDir;
    using TForm1::SetExportEnabled;
    using TForm1::SetImportEnabled;
    using TForm1::TForm1;
};

class MainFormFixture : public AppFixture
{
protected:
    void Start()
    {
        application->CreateForm(form);
        Form1 = form;
        application->CreateForm(frmAbout);
    }

    // Writes a settings file beside the (pretended) executable.
    void WriteIni(const std::string &text) const { exeFolder.Write("mokeran.ini", text); }

    // Shows the window and makes it the active one, for keyboard input.
    void ShowActive();

    TestForm1 *form = nullptr;
};
