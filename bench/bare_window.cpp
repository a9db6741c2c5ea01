// もけらん's main window built with bare Qt Widgets: the same size, fonts, menu, labels,
// panels, buttons with their pictures and two lists, each list showing the *.sr2 files of a
// folder as Qt lists them. What もけらん's start-up is compared with.
//
//   bare_window LEFT_FOLDER RIGHT_FOLDER
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The height is in pixels, not points, so the text keeps its size whatever the screen's DPI. The
// family may be absent from the system: main then registers a substitute under this name before
// the first font is made.
QFont WindowFont(int pixelHeight)
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(pixelHeight);
    return font;
}

// No layout places the label, so it needs adjustSize to fit its text. The position counts from the
// parent's own corner, which for a label on a panel is the panel's.
QLabel *AddLabel(QWidget *parent, int left, int top, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QFrame *AddPanel(QWidget *parent, const QRect &bounds)
{
    auto *panel = new QFrame(parent);
    panel->setGeometry(bounds);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

// An argument that was not given arrives as an empty string, which QDir takes for the working
// directory.
void AddList(QWidget *parent, const QString &folder, int left)
{
    auto *list = new QListView(parent);
    // A view does not take ownership of its model, so the list is made the model's parent and they
    // go together. The folder is read just once, here.
    list->setModel(
        new QStringListModel(QDir(folder).entryList({QStringLiteral("*.sr2")}, QDir::Files,
                                                    QDir::Name | QDir::IgnoreCase),
                             list));
    list->setFont(WindowFont(13));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Each row is one line in the same font, so the view may measure one item and use its size for
    // the rest instead of measuring thousands.
    list->setUniformItemSizes(true);
    list->setGeometry(left, 24, 209, 217);
}

// The five tops run 24, 88, 152, 216, 280, so the last button ends at 280 + 57 = 337, level with
// the bottom of the panels beside it (248 + 89).
void AddButtons(QWidget *parent)
{
    const struct
    {
        const char *caption;
        const char *picture;
        int frames;
    } buttons[] = {{"インポート(&I)", ":/import.xpm", 2},
                   {"エクスポート(&E)", ":/export.xpm", 2},
                   {"バックアップ(&B)", ":/backup.xpm", 1},
                   {"リストア(&R)", ":/restore.xpm", 1},
                   {"リフレッシュ(&F)", ":/refresh.xpm", 1}};
    int top = 24;
    for (const auto &button : buttons) {
        auto *tool = new QToolButton(parent);
        const QPixmap strip(QString::fromUtf8(button.picture));
        // A picture may hold several frames side by side; the leftmost is the icon. A strip 48
        // pixels wide with 2 frames gives the left 24.
        tool->setIcon(strip.copy(0, 0, strip.width() / button.frames, strip.height()));
        // Without this the style's own icon size would apply and could shrink the picture.
        // value(0) gives a default size instead of reading out of range when the icon has none.
        tool->setIconSize(tool->icon().availableSizes().value(0));
        tool->setText(QString::fromUtf8(button.caption));
        tool->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tool->setAutoRaise(true);
        tool->setGeometry(224, top, 89, 57);
        top += 64;
    }
    auto *exit =
        new QPushButton(QIcon(QStringLiteral(":/close.xpm")), QStringLiteral("終了(&X)"), parent);
    exit->setGeometry(440, 396, 89, 34);
}

void AddPanels(QWidget *parent, const QStringList &folders)
{
    const char *titles[] = {"DRIVER", "CAR", "TIME", "COURSE"};
    for (const int left : {8, 320}) {
        QFrame *panel = AddPanel(parent, {left, 248, 209, 89});
        // There are five value labels but four titles, so the test on row keeps titles[4] from
        // being read; the last row has a value label alone.
        for (int row = 0; row < 5; ++row) {
            if (row < 4)
                AddLabel(panel, 8, 8 + 16 * row, QString::fromUtf8(titles[row]));
            AddLabel(panel, 72, 8 + 16 * row, QString());
        }
    }
    QFrame *folderPanel = AddPanel(parent, {8, 344, 521, 45});
    AddLabel(folderPanel, 8, 8, QStringLiteral("SR2フォルダ"));
    AddLabel(folderPanel, 8, 24, QStringLiteral("一時フォルダ"));
    // value() gives an empty text when the folder was not named on the command line.
    AddLabel(folderPanel, 92, 8, folders.value(0));
    AddLabel(folderPanel, 92, 24, folders.value(1));
}

QMenuBar *NewMenu(QWidget *window)
{
    auto *bar = new QMenuBar(window);
    QMenu *file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    const struct
    {
        const char *caption;
        QKeyCombination key;
    } items[] = {{"インポート(&I)", Qt::CTRL | Qt::Key_I},
                 {"エクスポート(&E)", Qt::CTRL | Qt::Key_E},
                 {"バックアップ(&B)", Qt::CTRL | Qt::Key_B},
                 {"リストア(&R)", Qt::CTRL | Qt::Key_R},
                 {"リフレッシュ(&F)", Qt::CTRL | Qt::Key_F},
                 {"SR2 フォルダの指定(&S)...", Qt::CTRL | Qt::Key_S},
                 {"一時フォルダの指定(&T)...", Qt::CTRL | Qt::Key_T},
                 {"もけらん終了(&X)", Qt::CTRL | Qt::Key_X}};
    for (const auto &item : items)
        file->addAction(QString::fromUtf8(item.caption))->setShortcut(item.key);
    bar->addMenu(QStringLiteral("ヘルプ(&H)"))
        ->addAction(QStringLiteral("もけらんについて(&A)..."));
    return bar;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Must follow the QApplication, which the font database needs, and precede the widgets, so
    // that they resolve their fonts with the substitute in place.
    if (!QFontDatabase::families().contains(QStringLiteral("ＭＳ Ｐゴシック")))
        QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    const QStringList folders = QCoreApplication::arguments().mid(1);
    // Declared after the application so that it is destroyed before it, taking its child widgets
    // along.
    QWidget window;
    window.setWindowTitle(QStringLiteral("もけらん"));
    window.setWindowIcon(QIcon(QStringLiteral(":/mokeran.xpm")));
    // The labels inherit this font from the window; the lists set their own of 13 pixels.
    window.setFont(WindowFont(12));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(NewMenu(&window));
    auto *client = new QWidget(&window);
    // The children sit at fixed coordinates: the rightmost edge is 320 + 209 = 529 and the lowest
    // is 396 + 34 = 430, both inside this area.
    client->setFixedSize(538, 434);
    layout->addWidget(client);
    // Holds the window at the layout's size hint, the client area plus the menu bar's height, so
    // the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    AddLabel(client, 8, 8, QStringLiteral("SR2フォルダ"));
    AddLabel(client, 320, 8, QStringLiteral("一時フォルダ"));
    AddList(client, folders.value(0), 8);
    AddList(client, folders.value(1), 320);
    AddButtons(client);
    AddPanels(client, folders);
    window.show();
    return application.exec();
}
