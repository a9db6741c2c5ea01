#include "AppFixture.h"

#include "os/session.h"
#include "win/module.h"
#include "win/winuser.h"

void AppFixture::SetUp()
{
    OverrideModuleFileName(exeFolder.File("mokeran"));
    application = std::make_unique<TApplication>();
    application->Title = QStringLiteral("SR2 もけらん");
    application->SetMessageBoxFunction(
        [this](const QString &text, const QString &caption, UINT flags) {
            boxes.push_back({text, caption, flags});
            if (onBox)
                onBox(boxes.back());
            if ((flags & MB_TYPEMASK) != MB_YESNO)
                return IDOK;
            if (answers.empty()) {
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
