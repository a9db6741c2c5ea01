#include "MainFormFixture.h"

#include <QTest>

void MainFormFixture::ShowActive()
{
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
}
