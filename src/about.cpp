#include "about.h"

#include "readable_colour.h"
#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"
#include "win/shell.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QShortcut>

const char *const kHomePage = "https://mokeran.example.org/";
const char *const kCopyright = "Copyright (C) 2026 The Mokeran Developers";

TfrmAbout *frmAbout = nullptr;

namespace {

// The outer size of the box; the client area is that less a classic sizeable frame.
constexpr int kOuterWidth = 370;
constexpr int kOuterHeight = 153;
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 27;

// The box's own colours, for its title, version and link.
const QColor kTitleColour(0, 64, 128);
const QColor kVersionColour(225, 73, 0);
const QColor kLinkColour(73, 0, 147);

// Gives `label` the colour `designed` on the ground the palette gives it now. The box's own
// colours are kept on a ground as light as the Windows grey they were chosen for, unless they
// stand out from it by less than 2:1 (the version's orange stood out by 2.2:1 there); on a
// darker ground, and for the palette's own text colour on any ground, each takes a shade of
// its hue that stands out by 4.5:1.
void Colour(QLabel *label, const QColor &designed, bool ownColour)
{
    QPalette palette = label->palette();
    const QColor ground = palette.color(QPalette::Window);
    const QColor windowsGrey(192, 192, 192);
    const bool lightGround =
        ContrastRatio(ground, Qt::black) >= ContrastRatio(windowsGrey, Qt::black);
    palette.setColor(QPalette::WindowText,
                     ShadeReadableOn(designed, ground, ownColour && lightGround ? 2.0 : 4.5));
    label->setPalette(palette);
}

QLabel *NewFontLabel(QWidget *parent, int left, int top, const QString &caption, const QFont &font)
{
    QLabel *label = NewLabel(parent, left, top, QString());
    label->setFont(font);
    SetCaption(label, caption);
    return label;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget *owner)
    : TForm(owner)
{
    setWindowTitle(QCoreApplication::translate("mokeran", "もけらんについて"));
    SetAccessibleRole(QAccessible::Dialog);
    setFont(MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    resize(kOuterWidth - kFrameWidth, kOuterHeight - kFrameHeight);
}

void TfrmAbout::CreateContents()
{
    Panel1 = NewPanel(Client(), {8, 7, 345, 49}, TPanelBevel::Framed);
    Image1 = new QLabel(Panel1);
    Image1->setPixmap(QIcon(QStringLiteral(":/mokeran.xpm")).pixmap(32, 32));
    Image1->setGeometry(12, 9, 32, 32);
    Label1 = NewFontLabel(Panel1, 56, 8, QCoreApplication::translate("mokeran", "もけらん"),
                          MakeFont(QStringLiteral("MS UI Gothic"), 16, true));
    Label2 = NewFontLabel(Panel1, 116, 8, QStringLiteral("Version " MOKERAN_VERSION),
                          MakeFont(QStringLiteral("Verdana"), 13, true));
    Label3 = NewFontLabel(Panel1, 56, 28, QString::fromUtf8(kCopyright),
                          MakeFont(QStringLiteral("Arial"), 13, true));

    Panel4 = NewPanel(Client(), {8, 59, 345, 25}, TPanelBevel::Lowered);
    Label18 = new TLinkLabel(Panel4);
    Label18->move(64, 4);
    Label18->setFont(MakeFont(QStringLiteral("Verdana"), 15, true));
    SetCaption(Label18, QString::fromUtf8(kHomePage));
    Label18->setToolTip(QStringLiteral("Go! to Mirkano Homepage"));
    BindHandler(Label18, &TLinkLabel::Click, this, &TfrmAbout::Label18Click);

    BitBtn1 = new TBitBtn(Client());
    BitBtn1->setGeometry(256, 92, 97, 29);
    // The keys that close a dialog box: Escape, and Alt+F4 where no window manager takes it.
    for (const QKeySequence &key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_F4)})
        connect(new QShortcut(key, this), &QShortcut::activated, BitBtn1, &QAbstractButton::click);
}

void TfrmAbout::ColourTexts()
{
    Colour(Label1, kTitleColour, true);
    Colour(Label2, kVersionColour, true);
    Colour(Label3, palette().color(QPalette::WindowText), false);
    Colour(Label18, kLinkColour, true);
}

void TfrmAbout::Label18Click(TObject *)
{
    ShellExecuteA(nullptr, "open", kHomePage, "", nullptr, SW_SHOWNORMAL);
}

void TfrmAbout::setVisible(bool visible)
{
    // Before Qt shows the box, so that its contents are shown with it.
    if (visible && !Panel1)
        CreateContents();
    // The desktop's palette may have changed since the last showing.
    if (visible)
        ColourTexts();
    // Return and Space close the box, whatever was clicked at its last showing.
    if (visible)
        BitBtn1->setFocus();
    TForm::setVisible(visible);
}

std::optional<QPoint> TfrmAbout::FramePlace(QSize frameSize, int titleBarHeight) const
{
    // Centred by the frame the window manager gave, else by the outer size of a classic frame.
    const QSize outer = titleBarHeight > 0 ? frameSize : QSize(kOuterWidth, kOuterHeight);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QPoint(std::max(0, (screen.width() - outer.width()) / 2),
                  std::max(0, (screen.height() - outer.height()) / 2));
}
