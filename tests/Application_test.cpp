/*
 * Checks how the application reports to the user: exceptions that leave a handler become error
 * boxes, the real message box shows its text unformatted and returns the pressed button's value,
 * and an overlong text is cut in the middle. The first test uses the recording fixture; the others
 * need no script of answers.
 */
#include "AppFixture.h"
#include "vcl/Dialogs.h"
#include "vcl/SysUtils.h"
#include "win/winuser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cerrno>

namespace {

using ApplicationTest = AppFixture;

TEST_F(ApplicationTest, EscapingErrorsGoToTheDefaultErrorReport)
{
    bool after = false;
    RunHandler([] { throw EInOutError(ENOENT, "/gone/x.sr2"); });
    // An int carries no message, so the test asks only that the box has some text.
    RunHandler([] { throw 42; });
    RunHandler([&] { after = true; });

    // Fatal, because the next lines index both boxes.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], ErrorReport(QStringLiteral("「/gone/x.sr2」: ファイルが見つかりません。")));
    EXPECT_FALSE(boxes[1].text.isEmpty());
    EXPECT_TRUE(after);
}

// The one test of the real box: closed from a zero-delay timer, never by waiting.
TEST(MessageBox, RealBoxShowsPlainTextAndJapaneseButtons)
{
    TApplication application;
    QString shownText;
    QStringList buttonTexts;
    Qt::TextFormat format = Qt::AutoText;
    // Queued now, it fires once MessageBox runs its event loop; what it reads is kept in locals,
    // as the box is gone when MessageBox returns.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        format = box->textFormat();
        for (QAbstractButton *button : box->buttons())
            buttonTexts << button->text();
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("はい(&Y)"));
        // Button 1 is いいえ, hence IDNO below.
        box->buttons().at(1)->click();
    });
    const int answer = application.MessageBox(QStringLiteral("<b>x</b>.sr2"),
                                              QStringLiteral("確認"), MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(shownText, QStringLiteral("<b>x</b>.sr2"));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(buttonTexts, (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}));
}

TEST(MessageBox, VeryLongTextIsShownByItsTwoEnds)
{
    // 4001 units is the longest text that stays uncut.
    const QString shortText(4001, QLatin1Char('x'));
    EXPECT_EQ(ShownMessageText(shortText), shortText);

    const QString folder = QStringLiteral("「") + QString(10'000'000, QLatin1Char('a')) +
                           QStringLiteral("」: ファイルが見つかりません。");
    const QString shown = ShownMessageText(folder);
    EXPECT_LE(shown.size(), 4001);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("「aaa")));
    EXPECT_TRUE(shown.contains(QStringLiteral("a…a")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("」: ファイルが見つかりません。")));

    // 😀 (two UTF-16 units) across either cut stays whole or goes whole.
    QString emoji;
    for (int i = 0; i < 3000; ++i)
        emoji += QStringLiteral("😀");
    // The leading x puts each emoji on an odd index, so a cut at an even index would fall inside a
    // pair.
    const QString cut = ShownMessageText(QLatin1Char('x') + emoji);
    EXPECT_TRUE(cut.isValidUtf16());
    // With n whole emoji the size is 2 + 2n units and the code points are 2 + n: 4000 units give
    // 2001.
    EXPECT_EQ(cut.toUcs4().size(), cut.size() / 2 + 1); // x, …, then only whole emoji
}

} // namespace
