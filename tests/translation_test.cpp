/*
 * Checks that the main window and its message boxes appear in English once the translations are
 * installed. The fixture installs them after the base set-up, and each test then opens the form
 * with StartOnFolders.
 */
#include "MainFormFixture.h"
#include "language.h"
#include "vcl/Buttons.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// The program in English, as for a desktop in any language but Japanese.
class InEnglish : public MainFormFixture
{
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        InstallTranslations(TLanguage::English);
    }
    void TearDown() override
    {
        // Deleting a translator also removes it from the application, which outlives the test;
        // otherwise later tests would still see English texts.
        qDeleteAll(qApp->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly));
        MainFormFixture::TearDown();
    }
};

TEST_F(InEnglish, MenusButtonsAndMessageBoxesSpeakIt)
{
    StartOnFolders();
    QStringList menus;
    for (const QAction *menu : form->MainMenu1->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&View", "&Help"}));
    EXPECT_EQ(form->mFileImport->text(), QStringLiteral("&Import"));
    EXPECT_EQ(form->btnExit->text(), QStringLiteral("E&xit"));

    form->btnRestoreClick(nullptr); // no backup in the folder
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("There is no backup."));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Information"));
}

} // namespace
