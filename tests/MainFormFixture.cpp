/*
 * Starts the main window on given folders, activates it and checks that each transfer command's
 * button and menu item agree.
 */
#include "MainFormFixture.h"

#include "vcl/Buttons.h"

#include <QAction>
#include <QTest>

void MainFormFixture::StartOnFolders(const std::string &sr2Folder, const std::string &tmpFolder)
{
    // The settings must be in place before Start makes the form from them.
    WriteIni("[Config]\r\nSr2Dir=" + sr2Folder + "\r\nTmpDir=" + tmpFolder + "\r\n");
    Start();
}

void MainFormFixture::ShowActive()
{
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
}

void MainFormFixture::ExpectTransferCommands(bool importOn, bool exportOn) const
{
    EXPECT_EQ(form->btnImport->isEnabled(), importOn);
    EXPECT_EQ(form->mFileImport->isEnabled(), importOn);
    EXPECT_EQ(form->btnExport->isEnabled(), exportOn);
    EXPECT_EQ(form->mFileExport->isEnabled(), exportOn);
}
