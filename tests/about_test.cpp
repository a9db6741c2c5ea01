/*
 * Drives the about box through its texts, places and colours, its link by mouse, keyboard and
 * accessibility interface, and its contrast on several palettes. The fixtures build on AboutBox,
 * which starts the program and leaves the box hidden. Link sends https addresses to a recorder, so
 * that no browser opens and the openings can be counted. Contrast changes the application's
 * palette before the start and puts the old one back after the tear-down.
 */
#include "MainFormFixture.h"
#include "readable_colour.h"
#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QUrl>

namespace {

// Receives the addresses that the desktop would open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Repeats are kept, so a test can tell one opening from two.
    QList<QUrl> opened;
    // Qt calls the handler by its name, so it must stay invokable and take one QUrl. Having
    // Q_OBJECT in a source file is also why the file ends by including its own moc output.
    Q_INVOKABLE void open(const QUrl &url) { opened << url; }
};

class AboutBox : public MainFormFixture
{
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        Start();
    }
};

TEST_F(AboutBox, ShowsNameVersionCopyrightAndLink)
{
    EXPECT_EQ(frmAbout->windowTitle(), QStringLiteral("もけらんについて"));
    EXPECT_FALSE(frmAbout->isVisible());
    EXPECT_EQ(frmAbout->Label1, nullptr); // nothing asks for fonts before it is shown
    // Label1 is null until this first showing, so the controls are read only from here on.
    frmAbout->show();
    EXPECT_TRUE(frmAbout->Label1->isVisible() && frmAbout->BitBtn1->isVisible());
    EXPECT_EQ(frmAbout->Label1->text(), QStringLiteral("もけらん"));
    EXPECT_EQ(frmAbout->Label2->text(), QStringLiteral("Version 1.3"));
    EXPECT_EQ(frmAbout->Label3->text(), QString::fromUtf8(kCopyright));
    EXPECT_EQ(frmAbout->Label18->text(), QString::fromUtf8(kHomePage));
    EXPECT_EQ(frmAbout->BitBtn1->text(), QStringLiteral("閉じる(&C)"));
    // The door is the program's own picture: no icon theme is looked through for it.
    EXPECT_EQ(
        frmAbout->BitBtn1->icon().pixmap(16).toImage(),
        QImage(QStringLiteral(":/close.xpm")).convertToFormat(QImage::Format_ARGB32_Premultiplied));

    // A widget's position is measured from its parent, so giving a control another parent changes
    // its numbers here even where it looks the same on the screen.
    const struct
    {
        const QWidget *control;
        QPoint place;
    } places[] = {{frmAbout->Panel1, {8, 7}},   {frmAbout->Image1, {12, 9}},
                  {frmAbout->Label1, {56, 8}},  {frmAbout->Label2, {116, 8}},
                  {frmAbout->Label3, {56, 28}}, {frmAbout->Panel4, {8, 59}},
                  {frmAbout->Label18, {64, 4}}, {frmAbout->BitBtn1, {256, 92}}};
    for (const auto &p : places)
        EXPECT_EQ(p.control->pos(), p.place);
    EXPECT_EQ(frmAbout->Panel1->size(), QSize(345, 49));
    EXPECT_EQ(frmAbout->BitBtn1->size(), QSize(97, 29));

    EXPECT_EQ(frmAbout->Label1->palette().color(QPalette::WindowText), QColor(0, 64, 128));
    EXPECT_EQ(frmAbout->Label2->palette().color(QPalette::WindowText), QColor(225, 73, 0));
    EXPECT_EQ(frmAbout->Label18->palette().color(QPalette::WindowText), QColor(73, 0, 147));
    EXPECT_EQ(frmAbout->Label18->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(frmAbout->Label18->toolTip(), QStringLiteral("Go! to Mirkano Homepage"));
    // The plain texts must not pass for links: no hand over the one, no tool tip on the other.
    EXPECT_EQ(frmAbout->Label1->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(frmAbout->Label3->toolTip().isEmpty());
}

class Link : public AboutBox
{
protected:
    void SetUp() override
    {
        AboutBox::SetUp();
        // The handler is chosen by scheme, so the recorder sees the home page only as long as its
        // address is an https one.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
        frmAbout->show();
    }
    void TearDown() override
    {
        // Handlers are shared by the whole process, so this one is taken out before other tests
        // run.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        AboutBox::TearDown();
    }

    UrlRecorder recorder;
    // What the recorder holds after exactly one opening.
    const QList<QUrl> once{QUrl(QString::fromUtf8(kHomePage))};
};

TEST_F(Link, OpensTheHomePageOnAClickAndTheBoxStaysOpen)
{
    QTest::mouseClick(frmAbout->Label18, Qt::LeftButton);
    // A click on a plain label must add nothing, so the record still holds one address.
    QTest::mouseClick(frmAbout->Label3, Qt::LeftButton);
    EXPECT_EQ(recorder.opened, once);
    EXPECT_TRUE(frmAbout->isVisible());
}

TEST_F(Link, DoubleClickOpensOnce)
{
    // What a widget receives of a double-click: press, release, press, double-click, release.
    const QPointF inside(5, 5);
    // The events are sent one by one to fix their order. A link that opened on each release would
    // record two addresses, for the second and the fifth event.
    for (const QEvent::Type type :
         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
          QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // A mouse event lists the buttons still held after it, which is none on a release,
        // although the button that caused the event is the left one each time.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, inside, frmAbout->Label18->mapToGlobal(inside), Qt::LeftButton,
                          held, Qt::NoModifier);
        QCoreApplication::sendEvent(frmAbout->Label18, &event);
    }
    EXPECT_EQ(recorder.opened, once);
}

TEST_F(Link, PressOnItAndReleaseElsewhereOpensNothing)
{
    // The release is delivered to the label, but at a point outside its rectangle, so the label
    // has to check the place and not just the event. The right button must not open the page
    // either.
    QTest::mousePress(frmAbout->Label18, Qt::LeftButton);
    QTest::mouseRelease(frmAbout->Label18, Qt::LeftButton, {}, QPoint(-5, -5));
    QTest::mouseClick(frmAbout->Label18, Qt::RightButton);
    EXPECT_TRUE(recorder.opened.isEmpty());
}

TEST_F(Link, IsALinkToScreenReadersAndFollowsFromTheKeyboard)
{
    QAccessibleInterface *link = QAccessible::queryAccessibleInterface(frmAbout->Label18);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), QString::fromUtf8(kHomePage));
    EXPECT_EQ(link->text(QAccessible::Description), QStringLiteral("Go! to Mirkano Homepage"));
    EXPECT_EQ(frmAbout->Label18->focusPolicy(), Qt::ClickFocus); // not in the tab order

    // This press is the first opening and the Return key below the second, hence two addresses at
    // the end.
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A widget has the focus only in an active window, and not every platform activates the box in
    // a test.
    EXPECT_TRUE(frmAbout->Label18->hasFocus() || !frmAbout->isActiveWindow());
    QTest::keyClick(frmAbout->Label18, Qt::Key_Return);
    EXPECT_EQ(recorder.opened, (QList<QUrl>{once[0], once[0]}));
}

// Return or Space on a box shown again closes it instead of opening the page once more.
TEST_F(Link, EveryShowingStartsWithTheFocusOnClose)
{
    // The window remembers its focus widget even while it is inactive, so this check does not
    // depend on activation.
    EXPECT_EQ(frmAbout->focusWidget(), frmAbout->BitBtn1);
    // The click takes the focus off the button; without it the last check could pass although
    // showing the box had done nothing about the focus.
    QTest::mouseClick(frmAbout->Label18, Qt::LeftButton);
    ASSERT_EQ(frmAbout->focusWidget(), frmAbout->Label18);
    frmAbout->BitBtn1->click();
    frmAbout->show();
    EXPECT_EQ(frmAbout->focusWidget(), frmAbout->BitBtn1);
}

TEST_F(AboutBox, CentredTheFirstTimeAndKeptInPlaceAfter)
{
    // The sums take the box as 370 wide and 153 high. On a screen of 800 by 600 they give (215,
    // 223); on one smaller than the box the negative half is raised to 0, which keeps the top left
    // corner visible.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    frmAbout->show();
    EXPECT_EQ(frmAbout->pos(), QPoint(std::max(0, (screen.width() - 370) / 2),
                                      std::max(0, (screen.height() - 153) / 2)));
    // A place away from the centre tells a box that stays put from one that is centred again.
    frmAbout->move(10, 20);
    frmAbout->BitBtn1->click();
    EXPECT_FALSE(frmAbout->isVisible());
    frmAbout->show();
    EXPECT_EQ(frmAbout->pos(), QPoint(10, 20));
}

// The texts stay readable on any palette's ground: the box's own colours as designed on a light
// one, a shade of their hue on a dark one; the palette's own text colour even where it is the
// ground's.
struct PaletteCase
{
    const char *name;
    QColor window;
    QColor text;
    // True where the designed colours must be shown unchanged; mid_grey counts as not light.
    bool light;
};

void PrintTo(const PaletteCase &c, std::ostream *os)
{
    *os << c.name;
}

class Contrast : public AboutBox, public testing::WithParamInterface<PaletteCase>
{
protected:
    void SetUp() override
    {
        QPalette palette = saved;
        palette.setColor(QPalette::Window, GetParam().window);
        palette.setColor(QPalette::WindowText, GetParam().text);
        // Set before the program starts, so the box is built with this palette.
        QApplication::setPalette(palette);
        AboutBox::SetUp();
    }
    void TearDown() override
    {
        AboutBox::TearDown();
        QApplication::setPalette(saved);
    }

    // Read when the fixture is constructed, before SetUp changes the palette, so it holds the one
    // to go back to.
    const QPalette saved = QApplication::palette();
};

TEST_P(Contrast, OfEveryTextIsReadableOnItsGround)
{
    frmAbout->show();
    const struct
    {
        QLabel *label;
        QColor designed;
    } texts[] = {{frmAbout->Label1, QColor(0, 64, 128)},
                 {frmAbout->Label2, QColor(225, 73, 0)},
                 {frmAbout->Label3, GetParam().text},
                 {frmAbout->Label18, QColor(73, 0, 147)}};
    for (const auto &[label, designed] : texts) {
        const QColor shown = label->palette().color(QPalette::WindowText);
        const QColor ground = label->palette().color(QPalette::Window);
        EXPECT_EQ(ground, GetParam().window);
        // Label3 takes its colour from the palette and is judged by contrast alone: where text and
        // ground are the same colour, it cannot keep that colour and be readable.
        const bool ownColour = label != frmAbout->Label3;
        // The designed colours on a light ground need to reach just 2.0. By the WCAG formula the
        // orange of Label2 has about 3.5 on the 0xef grey, so 4.5 would rule the design out.
        EXPECT_GE(ContrastRatio(shown, ground), GetParam().light && ownColour ? 2.0 : 4.5)
            << label->text().toStdString();
        if (GetParam().light && ownColour) {
            EXPECT_EQ(shown, designed) << label->text().toStdString();
        } else if (ownColour) {
            // Lightness may change on a dark ground but hue may not; the 2 degrees allow for
            // rounding to whole colour values.
            EXPECT_NEAR(shown.toHsl().hslHue(), designed.toHsl().hslHue(), 2)
                << label->text().toStdString();
        }
    }
    // The pictures keep their transparent colour.
    EXPECT_TRUE(frmAbout->Image1->pixmap().hasAlphaChannel());
}

// By the WCAG formula white on the 0x77 grey comes to about 4.48, just short of 4.5, which makes
// mid_grey the narrow case for the palette's own text.
INSTANTIATE_TEST_SUITE_P(
    Palettes, Contrast,
    testing::Values(PaletteCase{"light", QColor(0xef, 0xef, 0xef), Qt::black, true},
                    PaletteCase{"windows_button_face", QColor(0xd4, 0xd0, 0xc8), Qt::black, true},
                    PaletteCase{"dark", QColor(0x22, 0x20, 0x20), QColor(0xee, 0xee, 0xee), false},
                    PaletteCase{"text_as_light_ground", QColor(0xef, 0xef, 0xef),
                                QColor(0xef, 0xef, 0xef), true},
                    PaletteCase{"text_as_dark_ground", QColor(0x22, 0x20, 0x20),
                                QColor(0x22, 0x20, 0x20), false},
                    PaletteCase{"mid_grey", QColor(0x77, 0x77, 0x77), Qt::white, false}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace

#include "about_test.moc"
