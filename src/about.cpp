#include "about.h"

#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"
#include "win/shell.h"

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

void SetColour(QLabel *label, const QFont &font, const QColor &colour)
{
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel *NewColouredLabel(QWidget *parent, int left, int top, const QString &caption,
                         const QFont &font, const QColor &colour)
{
    QLabel *label = NewLabel(parent, left, top, QString());
    SetColour(label, font, colour);
    SetCaption(label, caption);
    return label;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget *owner)
    : TForm(owner)
{
    setWindowTitle(QStringLiteral("もけらんについて"));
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
    Label1 =
        NewColouredLabel(Panel1, 56, 8, QStringLiteral("もけらん"),
                         MakeFont(QStringLiteral("MS UI Gothic"), 16, true), QColor(0, 64, 128));
    Label2 = NewColouredLabel(Panel1, 116, 8, QStringLiteral("Version " MOKERAN_VERSION),
                              MakeFont(QStringLiteral("Verdana"), 13, true), QColor(225, 73, 0));
    Label3 = NewLabel(Panel1, 56, 28, QString());
    Label3->setFont(MakeFont(QStringLiteral("Arial"), 13, true));
    SetCaption(Label3, QString::fromUtf8(kCopyright));

    Panel4 = NewPanel(Client(), {8, 59, 345, 25}, TPanelBevel::Lowered);
    Label18 = new TLinkLabel(Panel4);
    Label18->move(64, 4);
    SetColour(Label18, MakeFont(QStringLiteral("Verdana"), 15, true), QColor(73, 0, 147));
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

void TfrmAbout::Label18Click(TObject *)
{
    ShellExecuteA(nullptr, "open", kHomePage, "", nullptr, SW_SHOWNORMAL);
}

void TfrmAbout::setVisible(bool visible)
{
    // Before Qt shows the box, so that its contents are shown with it.
    if (visible && !Panel1)
        CreateContents();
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
