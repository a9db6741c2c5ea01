/*
 * Shows a modal message box and translates the pressed button into the Windows-style result. Text
 * goes through ShownMessageText first, so only a shortened copy of a huge message is ever laid
 * out.
 */
#include "vcl/Dialogs.h"

#include "win/winuser.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon IconOf(UINT flags)
{
    // The mask drops the box type: MB_YESNO with MB_ICONQUESTION is 0x24, which leaves 0x20 and
    // gives Question.
    switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

constexpr qsizetype kShownHalf = 2000; // characters kept at each end of a long text

} // namespace

QString ShownMessageText(const QString &text)
{
    // The extra 1 is the "…" itself: cutting 4001 characters would save nothing, while 4002 become
    // 4001.
    if (text.size() <= 2 * kShownHalf + 1)
        return text;
    // A cut never parts the two halves of a surrogate pair.
    qsizetype headEnd = kShownHalf;
    if (text[headEnd - 1].isHighSurrogate())
        --headEnd;
    // When either cut would split a pair, its remaining half is dropped too, so an end can be 1999
    // characters long, never 2001.
    qsizetype tailStart = text.size() - kShownHalf;
    if (text[tailStart].isLowSurrogate())
        ++tailStart;
    return text.first(headEnd) + QStringLiteral("…") + text.sliced(tailStart);
}

int MessageDialog(QWidget *owner, const QString &text, const QString &caption, UINT flags)
{
    QMessageBox box(IconOf(flags), caption, ShownMessageText(text), QMessageBox::NoButton, owner);
    // Otherwise Qt could take a message containing tags for rich text and hide part of it.
    box.setTextFormat(Qt::PlainText);
    if ((flags & MB_TYPEMASK) == MB_YESNO) {
        QPushButton *yes =
            box.addButton(QCoreApplication::translate("mokeran", "はい(&Y)"), QMessageBox::YesRole);
        box.addButton(QCoreApplication::translate("mokeran", "いいえ(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        return box.clickedButton() == yes ? IDYES : IDNO;
    }
    // Any type other than MB_YESNO gets this single button, and closing the box also returns IDOK.
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    box.exec();
    return IDOK;
}
