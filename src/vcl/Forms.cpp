#include "vcl/Forms.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QVBoxLayout>

TForm::TForm(QWidget *owner)
    : QWidget(owner, Qt::Window)
    , FClient(new QWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FClient);
}

TForm::~TForm() = default;

void TForm::SetFixedClientSize(int width, int height)
{
    FClient->setFixedSize(width, height);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm::SetMenuBar(QMenuBar *menuBar)
{
    layout()->setMenuBar(menuBar);
}

void TForm::ShowModal()
{
    QEventLoop loop;
    FModalLoop = &loop;
    setWindowModality(Qt::ApplicationModal);
    show();
    loop.exec();
    FModalLoop = nullptr;
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        RunHandler([&] { OnCloseQuery(this, canClose); });
    return canClose;
}

void TForm::closeEvent(QCloseEvent *event)
{
    if (!CloseQuery()) {
        event->ignore();
        return;
    }
    if (OnClose)
        RunHandler([&] { OnClose(this); });
    event->accept();
    if (FModalLoop)
        FModalLoop->quit();
    else if (Application && Application->MainForm() == this)
        Application->Terminate();
}
