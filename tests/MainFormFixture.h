// The main window and the about box made as the start-up routine makes them, inside an
// AppFixture, with the window's private state open to the test. The fixture owns a folder for
// each list and starts the window on them.
#pragma once

#include "AppFixture.h"
#include "Seams.h"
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
    // Makes the forms from whatever settings file there is (none: a first run).
    void Start()
    {
        application->CreateForm(form);
        Form1 = form;
        application->CreateForm(frmAbout);
    }

    // Stores the two lists' folders in the settings, then starts: the left list on `sr2Folder`,
    // the right one on `tmpFolder`; the fixture's own two folders unless others are given.
    void StartOnFolders(const std::string &sr2Folder, const std::string &tmpFolder);
    void StartOnFolders() { StartOnFolders(sr2.Path(), tmp.Path()); }

    // Writes a settings file beside the (pretended) executable.
    void WriteIni(const std::string &text) const { exeFolder.Write("mokeran.ini", text); }

    // Shows the window and makes it the active one, for keyboard input.
    void ShowActive();

    // Whether Import (button and menu item) and Export (the same) are on.
    void ExpectTransferCommands(bool importOn, bool exportOn) const;

    TestForm1 *form = nullptr;
    TempDir dataHome; // the desktop's trash is in there
    const ScopedEnvironment dataHomeVariable{"XDG_DATA_HOME", dataHome.Path()};
    TempDir sr2; // the game's folder
    TempDir tmp; // the holding folder
};
