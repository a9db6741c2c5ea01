// Small helpers for the plain Qt labels, panels and fonts of the forms: what the form
// library's designer settings (auto-sized labels, bevelled panels, fonts by character
// height) come to on Qt.
#pragma once

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QRect>
#include <string>
#include <string_view>

// A label at (left, top) sized to its text, which is plain text, never markup.
QLabel *NewLabel(QWidget *parent, int left, int top, const QString &caption);

// A label that acts on a click, as the form library's label with a click event does, shown to
// screen readers as a link (its text the name, its hint the description). A click is a press
// and a release over it, one per click: the second half of a double-click does not count.
// It takes the focus only from the mouse or a screen reader, and then Return or Space click it.
class TLinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TLinkLabel(QWidget *parent);

Q_SIGNALS:
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool FPressed = false;
};

// For screen readers: `value` is labelled by `title` too, as a second value of one title (a
// label's buddy is one control only).
void LabelAlso(QLabel *title, QLabel *value);

// Sets a label's text and sizes the label to it.
void SetCaption(QLabel *label, const QString &caption);

// A panel: a frame that screen readers see as a pane, named by its accessible name.
class TPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TPanel(QWidget *parent);
};

enum class TPanelBevel
{
    Lowered,
    Framed
};

// A panel without caption: `Lowered` is a lowered outer bevel, `Framed` a lowered outer
// with a raised inner bevel.
QFrame *NewPanel(QWidget *parent, const QRect &bounds, TPanelBevel bevel);

// A font by family and character height in pixels, as the form data gives it.
QFont MakeFont(const QString &family, int pixelHeight, bool bold = false);

// The Japanese faces of the forms, mapped to IPA fonts where they are not installed.
void SubstituteMissingFonts();
