// Stand-in for the form library's application object over a QApplication: the title, the
// forms it owns, the event loop, the modal message box and the default error report.
// Knowingly differs: message boxes go through a replaceable function, so that tests can
// record and answer them; the title is not appended to window captions.
#pragma once

#include "win/types.h"

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class TForm;

using TObject = QObject;

// Shows one box and returns the button pressed (IDOK, IDYES, IDNO).
using TMessageBoxFunction =
    std::function<int(const QString &text, const QString &caption, UINT flags)>;

class TApplication
{
public:
    // A QApplication must exist first; it is not owned.
    TApplication();
    // Destroys the forms, the last made first.
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    QString Title;

    // The executable's full path.
    std::string ExeName() const;

    // Makes a form owned by the application; the first one made becomes the main form.
    template <class T> void CreateForm(T *&reference)
    {
        auto form = std::make_unique<T>(nullptr);
        reference = form.get();
        Adopt(std::move(form));
    }

    TForm *MainForm() const { return FMainForm; }

    // Shows the main form and handles events until Terminate.
    void Run();
    void Terminate();

    int MessageBox(const QString &text, const QString &caption, UINT flags);

    // The default error report: the exception's message, the title as caption, a stop icon.
    void HandleException(std::exception_ptr error);

    // Replaces the real message box; an empty function restores it.
    void SetMessageBoxFunction(TMessageBoxFunction function);

    // The desktop asks whether the program may end (log-off): the main form's close query
    // alone. False refuses. Once it agreed, the windows that the desktop then closes run no
    // event of the program: the settings are not saved, as when Windows ends a program.
    bool QueryEndSession();
    bool SessionEnding() const { return FSessionEnding; }

private:
    void Adopt(std::unique_ptr<TForm> form);

    std::vector<std::unique_ptr<TForm>> FForms;
    TForm *FMainForm = nullptr;
    bool FSessionEnding = false;
    TMessageBoxFunction FMessageBox;
    QObject FSessionReceiver;
};

extern TApplication *Application;

// Runs one event handler; an exception that escapes it goes to the default error report and
// the program goes on. Every handler of the program is bound through this.
template <class Handler> void RunHandler(Handler &&handler)
{
    try {
        handler();
    } catch (...) {
        Application->HandleException(std::current_exception());
    }
}

// Connects `signal` of `sender` to a handler method of `form`, through RunHandler. The
// handler receives the sender, as form-library handlers do.
template <class Sender, class Signal, class Form>
void BindHandler(Sender *sender, Signal signal, Form *form, void (Form::*handler)(TObject *))
{
    QObject::connect(sender, signal, form, [=] { RunHandler([=] { (form->*handler)(sender); }); });
}
