#include "vcl/StdCtrls.h"

#include <QFontDatabase>

QLabel *NewLabel(QWidget *parent, int left, int top, const QString &caption)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    SetCaption(label, caption);
    return label;
}

QString DisplayText(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

void SetCaption(QLabel *label, const QString &caption)
{
    label->setText(caption);
    label->adjustSize();
}

QFrame *NewPanel(QWidget *parent, const QRect &bounds, TPanelBevel bevel)
{
    auto *panel = new QFrame(parent);
    panel->setGeometry(bounds);
    switch (bevel) {
    case TPanelBevel::Lowered:
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case TPanelBevel::Framed:
        panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
        break;
    }
    return panel;
}

QFont MakeFont(const QString &family, int pixelHeight, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

void SubstituteMissingFonts()
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &face :
         {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS UI Gothic")}) {
        if (!installed.contains(face))
            QFont::insertSubstitution(face, QStringLiteral("IPAPGothic"));
    }
}
