/*
 * Ties the forms, the event loop and the message boxes together. The constructor publishes the
 * object as the global Application, through which RunHandler reports escaped exceptions; those
 * reports take the same MessageBox path as ordinary boxes, so a replaced box function receives
 * them too. Forms are adopted before Run, which shows the main form only if there is one by then.
 */
#include "vcl/Application.h"

#include "vcl/Forms.h"
#include "win/module.h"
#include "win/winuser.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>

TApplication *Application = nullptr;

namespace {

QMessageBox::Icon IconOf(UINT flags)
{
    // The icon is a number within the masked bits, not a set of flags: MB_ICONWARNING (0x30)
    // contains the bits of both MB_ICONSTOP (0x10) and MB_ICONQUESTION (0x20), so testing single
    // bits would mix them up.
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

int ShowMessageBox(QWidget *owner, const QString &text, const QString &caption, UINT flags)
{
    QMessageBox box(IconOf(flags), caption, text, QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    if ((flags & MB_TYPEMASK) == MB_YESNO) {
        QPushButton *yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        // The button is compared because exec() returns an opaque value for buttons added with a
        // role. Whatever ends the box other than Yes counts as No.
        return box.clickedButton() == yes ? IDYES : IDNO;
    }
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    box.exec();
    return IDOK;
}

// Rethrowing is the way to reach the exception behind the pointer, which must not be null.
QString MessageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("不明なエラーが発生しました。");
    }
}

} // namespace

TApplication::TApplication()
{
    Application = this;
    // The connection is direct because the session manager needs its answer before the signal
    // returns. The close query may show a box, hence the check that interaction is allowed, and
    // release() hands that permission back before any cancel.
    QObject::connect(
        qApp, &QGuiApplication::commitDataRequest, &FSessionReceiver,
        [this](QSessionManager &manager) {
            if (manager.allowsInteraction()) {
                const bool mayEnd = QueryEndSession();
                manager.release();
                if (!mayEnd)
                    manager.cancel();
            }
        },
        Qt::DirectConnection);
}

TApplication::~TApplication()
{
    // Popped one at a time because a vector's own destruction promises no order. Application is
    // still set here, so form destructors can use it.
    while (!FForms.empty())
        FForms.pop_back();
    if (Application == this)
        Application = nullptr;
}

std::string TApplication::ExeName() const
{
    return ModuleFileName();
}

void TApplication::Adopt(std::unique_ptr<TForm> form)
{
    // The raw pointer stays good when FForms grows: only the owning pointers move, not the forms.
    if (!FMainForm)
        FMainForm = form.get();
    FForms.push_back(std::move(form));
}

void TApplication::Run()
{
    if (FMainForm)
        FMainForm->show();
    QApplication::exec();
}

void TApplication::Terminate()
{
    QApplication::quit();
}

int TApplication::MessageBox(const QString &text, const QString &caption, UINT flags)
{
    if (FMessageBox)
        return FMessageBox(text, caption, flags);
    // A box opened from a modal dialog belongs to that dialog, not to the main form the dialog
    // blocks.
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner && FMainForm && FMainForm->isVisible())
        owner = FMainForm;
    return ShowMessageBox(owner, text, caption, flags);
}

void TApplication::HandleException(std::exception_ptr error)
{
    MessageBox(MessageOf(error), Title, MB_OK | MB_ICONSTOP);
}

void TApplication::SetMessageBoxFunction(TMessageBoxFunction function)
{
    FMessageBox = std::move(function);
}

bool TApplication::QueryEndSession()
{
    // Without a main form nothing can refuse. Each query overwrites the flag, so a refusal also
    // clears an earlier agreement.
    FSessionEnding = !FMainForm || FMainForm->CloseQuery();
    return FSessionEnding;
}
