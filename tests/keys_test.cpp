/*
 * Sends one key to the control with the focus, in the main window or in the about box, and checks
 * whether that window is still visible afterwards. Each table row gives the window, the focused
 * control, the key and the outcome; the one test body shows the window, waits until it is active,
 * sets the focus and clicks the key.
 */
#include "MainFormFixture.h"
#include "vcl/Buttons.h"
#include "vcl/FileCtrl.h"

#include <QTest>

namespace {

struct KeyCase
{
    const char *name;
    bool inAboutBox;  // else in the main window
    // Plays no part when inAboutBox is set: the focus then goes to BitBtn1 whatever this says.
    bool onTheButton; // the focus on the window's push button; else on a list
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool closes;
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class Keys : public MainFormFixture, public testing::WithParamInterface<KeyCase>
{
};

// A key on the focused control of a window, and whether the window then closes.
TEST_P(Keys, PressTheFocusedButtonOrCloseTheBox)
{
    const KeyCase &c = GetParam();
    Start();
    TForm *window = c.inAboutBox ? static_cast<TForm *>(frmAbout) : form;
    window->show();
    window->activateWindow();
    // A widget gets the keyboard focus only in an active window, so the test ends here if
    // activation times out.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget *focus = c.inAboutBox    ? static_cast<QWidget *>(frmAbout->BitBtn1)
                     : c.onTheButton ? static_cast<QWidget *>(form->btnExit)
                                     : static_cast<QWidget *>(form->FileListBox1);
    focus->setFocus();

    QTest::keyClick(focus, c.key, c.modifiers);
    EXPECT_EQ(!window->isVisible(), c.closes);
    // Whether the window closes or stays, the key brings up no message box.
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    testing::Values(
        KeyCase{"exit_return", false, true, Qt::Key_Return, {}, true},
        KeyCase{"exit_keypad_enter", false, true, Qt::Key_Enter, Qt::KeypadModifier, true},
        KeyCase{"exit_space", false, true, Qt::Key_Space, {}, true},
        KeyCase{"exit_escape", false, true, Qt::Key_Escape, {}, false},
        KeyCase{"list_return", false, false, Qt::Key_Return, {}, false},
        KeyCase{"about_return", true, true, Qt::Key_Return, {}, true},
        KeyCase{"about_keypad_enter", true, true, Qt::Key_Enter, Qt::KeypadModifier, true},
        KeyCase{"about_space", true, true, Qt::Key_Space, {}, true},
        KeyCase{"about_escape", true, true, Qt::Key_Escape, {}, true},
        KeyCase{"about_alt_f4", true, true, Qt::Key_F4, Qt::AltModifier, true},
        KeyCase{"about_other_key", true, true, Qt::Key_A, {}, false}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
