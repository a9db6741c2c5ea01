#include "vcl/Forms.h"

#include "os/session.h"
#include "vcl/Dialogs.h"
#include "vcl/FolderTreeAccessible.h"
#include "win/module.h"
#include "win/winuser.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QSessionManager>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cstdint>

namespace {

// Wayland gives a program no say over, nor knowledge of, where its windows stand.
bool CanPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// A form as screen readers see it: its role, named by its caption (Qt would call a window of
// plain widgets a filler).
QAccessibleInterface *FormAccessible(const QString &className, QObject *object)
{
    auto *form = qobject_cast<TForm *>(object);
    if (!form || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new QAccessibleWidget(form, form->AccessibleRole());
}

// Stored positions may be anywhere in 32 bits: edges are worked out in 64.
bool Overlaps(QPoint position, QSize size, const QRect &screen)
{
    const std::int64_t left = position.x(), top = position.y();
    return left < std::int64_t(screen.x()) + screen.width() && left + size.width() > screen.x() &&
           top < std::int64_t(screen.y()) + screen.height() && top + size.height() > screen.y();
}

int Clamp(int edge, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(edge, areaStart + areaLength - length));
}

QString MessageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QCoreApplication::translate("mokeran", "不明なエラーが発生しました。");
    }
}

} // namespace

QPoint PositionOnScreens(QPoint position, QSize size, int titleBarHeight,
                         const QList<QRect> &screens, const QRect &primary)
{
    const QSize titleBar(size.width(), titleBarHeight > 0 ? titleBarHeight : size.height());
    if (std::any_of(screens.begin(), screens.end(),
                    [&](const QRect &screen) { return Overlaps(position, titleBar, screen); }))
        return position;
    return {Clamp(position.x(), size.width(), primary.x(), primary.width()),
            Clamp(position.y(), size.height(), primary.y(), primary.height())};
}

TForm::TForm(QWidget *owner)
    : QWidget(owner, Qt::Window)
    , FClient(new QWidget(this))
{
    static const bool registered = (QAccessible::installFactory(FormAccessible), true);
    Q_UNUSED(registered);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FClient);
}

TForm::~TForm() = default;

QPoint TForm::FramePosition() const
{
    if (FGivenPosition && (!FPlaced || !CanPlaceWindows()))
        return *FGivenPosition;
    return frameGeometry().topLeft();
}

void TForm::SetTop(int top)
{
    SetFramePosition({Left(), top});
}

void TForm::SetLeft(int left)
{
    SetFramePosition({left, Top()});
}

void TForm::SetFramePosition(QPoint position)
{
    FGivenPosition = position;
    if (FPlaced && CanPlaceWindows())
        windowHandle()->setFramePosition(position);
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (FPlaced || event->spontaneous())
        return;
    FPlaced = true;
    if (!CanPlaceWindows())
        return;
    // The frame is not known until the window manager has framed the window: the window's
    // own size stands in for it, and the place is corrected once the frame is known.
    PlaceFrame(size(), 0);
    // Qt asks for the client area's corner when it shows a window; the frame's corner is asked
    // for last, just before the window is mapped.
    windowHandle()->installEventFilter(this);
}

std::optional<QPoint> TForm::FramePlace(QSize frameSize, int titleBarHeight) const
{
    if (!FGivenPosition)
        return std::nullopt;
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.push_back(screen->geometry());
    return PositionOnScreens(*FGivenPosition, frameSize, titleBarHeight, screens,
                             QGuiApplication::primaryScreen()->availableGeometry());
}

void TForm::PlaceFrame(QSize frameSize, int titleBarHeight)
{
    const std::optional<QPoint> place = FramePlace(frameSize, titleBarHeight);
    if (titleBarHeight == 0) {
        FFrameCorner = place.value_or(frameGeometry().topLeft());
        move(FFrameCorner);
    } else if (place && *place != FFrameCorner) {
        // Asked again only for another place: a window manager that leaves a window where it
        // stands may not say where that is.
        FFrameCorner = *place;
        windowHandle()->setFramePosition(*place);
    }
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != windowHandle())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Show)
        windowHandle()->setFramePosition(FFrameCorner);
    // The window manager's frame is known once the window is mapped and framed; a window
    // hidden without one has none to wait for, and is left where the user puts it.
    if (event->type() == QEvent::Hide)
        windowHandle()->removeEventFilter(this);
    if (event->type() != QEvent::Expose && event->type() != QEvent::Move)
        return QWidget::eventFilter(watched, event);
    if (const int titleBarHeight = windowHandle()->frameMargins().top(); titleBarHeight > 0) {
        windowHandle()->removeEventFilter(this);
        PlaceFrame(frameGeometry().size(), titleBarHeight);
    }
    return QWidget::eventFilter(watched, event);
}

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
    const bool sessionEnding = Application && Application->SessionEnding();
    if (!sessionEnding && !CloseQuery()) {
        event->ignore();
        return;
    }
    if (OnClose && !sessionEnding)
        RunHandler([&] { OnClose(this); });
    event->accept();
    if (FModalLoop)
        FModalLoop->quit();
    else if (Application && Application->MainForm() == this)
        Application->Terminate();
}

TApplication *Application = nullptr;

TApplication::TApplication()
{
    Application = this;
    QAccessible::installFactory(FolderTreeAccessible); // the folder dialog's tree
    QObject::connect(
        qApp, &QGuiApplication::commitDataRequest, &FSessionReceiver,
        [this](QSessionManager &manager) {
            // A checkpoint ends nothing: nothing is asked, nothing changes.
            if (!session::ShutdownInProgress())
                return;
            const bool mayAsk = manager.allowsInteraction();
            // The log-off may be cancelled while the program waits for leave to ask.
            if (!session::ShutdownInProgress())
                return;
            const bool mayEnd = QueryEndSession(mayAsk);
            if (mayAsk)
                manager.release();
            if (!mayEnd)
                manager.cancel();
        },
        Qt::DirectConnection);
}

TApplication::~TApplication()
{
    while (!FForms.empty())
        FForms.pop_back();
    if (Application == this)
        Application = nullptr;
}

std::string TApplication::ExeName() const
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

void TApplication::Adopt(std::unique_ptr<TForm> form)
{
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
    if (FBoxesOpen++ == 0)
        FBoxOpened = std::chrono::steady_clock::now();
    const auto closed = qScopeGuard([this] {
        if (--FBoxesOpen == 0)
            FTimeInBoxes += std::chrono::steady_clock::now() - FBoxOpened;
    });
    if (FMessageBox)
        return FMessageBox(text, caption, flags);
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner && FMainForm && FMainForm->isVisible())
        owner = FMainForm;
    return MessageDialog(owner, text, caption, flags);
}

std::chrono::steady_clock::duration TApplication::TimeInBoxes() const
{
    return FTimeInBoxes + (BoxOpen() ? std::chrono::steady_clock::now() - FBoxOpened
                                     : std::chrono::steady_clock::duration{});
}

void TApplication::HandleException(std::exception_ptr error)
{
    MessageBox(MessageOf(error), Title, MB_OK | MB_ICONSTOP);
}

void TApplication::SetMessageBoxFunction(TMessageBoxFunction function)
{
    FMessageBox = std::move(function);
}

bool TApplication::QueryEndSession(bool mayAsk)
{
    FSessionAgreed = !mayAsk || !FMainForm || FMainForm->CloseQuery();
    return FSessionAgreed;
}

bool TApplication::SessionEnding() const
{
    return FSessionAgreed && session::ShutdownInProgress();
}
