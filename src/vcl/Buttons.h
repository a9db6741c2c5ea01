// Stand-ins for the form library's flat tool button and its close-kind bitmap button, on
// Qt's tool and push buttons.
#pragma once

#include <QImage>
#include <QPushButton>
#include <QToolButton>

// A flat button (border only under the mouse) with its picture centred above its caption;
// it never takes the keyboard focus. The caption's "&" marks an access key used with Alt.
class TSpeedButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget *parent);

    // A strip of `numGlyphs` pictures side by side: the first shown while enabled, the
    // second (when there is one) while disabled.
    void SetGlyph(const QImage &strip, int numGlyphs);
};

// The close kind of bitmap button: a door picture left of the caption; a click asks the
// window that holds it to close. With the focus, Return and Space press it.
class TBitBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit TBitBtn(QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
