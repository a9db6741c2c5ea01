/*
 * Gives each test a TApplication whose message boxes end in a lambda: it records the box, runs
 * onBox, then returns an answer, for Yes/No boxes the front of answers. The helpers build the
 * records that tests compare with boxes.
 */
#include "AppFixture.h"

#include "os/session.h"
#include "win/module.h"
#include "win/winuser.h"

void PrintTo(const RecordedBox &box, std::ostream *os)
{
    *os << '{' << box.text.toStdString() << " | " << box.caption.toStdString() << " | 0x"
        << std::hex << box.flags << std::dec << '}';
}

RecordedBox Question(const QString &text, UINT icon)
{
    return {text, QStringLiteral("確認"), MB_YESNO | icon};
}

RecordedBox Info(const QString &text)
{
    return {text, QStringLiteral("情報"), MB_OK | MB_ICONINFORMATION};
}

RecordedBox Warning(const QString &text)
{
    return {text, QStringLiteral("警告"), MB_OK | MB_ICONWARNING};
}

RecordedBox ErrorReport(const QString &text)
{
    return {text, QStringLiteral("SR2 もけらん"), MB_OK | MB_ICONSTOP};
}

void AppFixture::SetUp()
{
    // Overridden before the application exists and reset after it is destroyed, so the path holds
    // for its whole life.
    OverrideModuleFileName(exeFolder.File("mokeran"));
    application = std::make_unique<TApplication>();
    application->Title = QStringLiteral("SR2 もけらん");
    application->SetMessageBoxFunction(
        [this](const QString &text, const QString &caption, UINT flags) {
            boxes.push_back({text, caption, flags});
            if (onBox)
                onBox(boxes.back());
            // The mask drops the icon bits: 0x24 & 0x0F is 0x04, a Yes/No box.
            if ((flags & MB_TYPEMASK) != MB_YESNO)
                return IDOK;
            if (answers.empty()) {
                // Fails the test without stopping it, since the caller still needs an answer to go
                // on.
                ADD_FAILURE() << "unexpected question: " << text.toStdString();
                return IDYES;
            }
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
}

void AppFixture::TearDown()
{
    session::SaveRequested(false); // no log-off outlives its test
    application.reset();
    OverrideModuleFileName({});
}
