/*
 * Sets up two Qt buttons to look and react like the form library's: a flat one whose icon is cut
 * from a glyph strip, and one that closes its window.
 */
#include "vcl/Buttons.h"

#include "vcl/Glyph.h"

#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>

TSpeedButton::TSpeedButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::SetGlyph(const QImage &strip, int numGlyphs)
{
    QIcon icon;
    const QImage up = GlyphFrame(strip, numGlyphs, TButtonState::Up);
    icon.addPixmap(QPixmap::fromImage(up), QIcon::Normal);
    // With a single picture, Qt derives the greyed one from the normal pixmap.
    if (numGlyphs > 1) {
        icon.addPixmap(QPixmap::fromImage(GlyphFrame(strip, numGlyphs, TButtonState::Disabled)),
                       QIcon::Disabled);
    }
    setIcon(icon);
    // The size comes from one frame, since the strip is numGlyphs pictures wide.
    setIconSize(up.size());
}

TBitBtn::TBitBtn(QWidget *parent)
    : QPushButton(QIcon(QStringLiteral(":/close.xpm")),
                  QCoreApplication::translate("mokeran", "閉じる(&C)"), parent)
{
    setAutoDefault(false);
    // window() is looked up at each click, so the button may be moved to another window later.
    connect(this, &QPushButton::clicked, this, [this] { window()->close(); });
}

void TBitBtn::keyPressEvent(QKeyEvent *event)
{
    // As on the desktop the program comes from: Return presses the focused button, as Space
    // does. Qt's push buttons take Return only in dialogs.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        // The base class is skipped, so the key press is not passed on to the parent as well.
        return;
    }
    QPushButton::keyPressEvent(event);
}
