/*
 * Completes a typed folder path, by a popup while the user types and by Tab on request. Both ways
 * have ListFoldersFor fill one shared string list, which the completer or CompleteCommonPart then
 * narrows to the entries that begin with the text. The entries keep the folder part as typed, so a
 * "~" stays in the field. setText emits no textEdited, so taking an entry from the popup starts no
 * new listing.
 */
#include "win/PathField.h"

#include "os/files.h"
#include "os/paths.h"
#include "os/typed_path.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QStringListModel>

TPathField::TPathField(QWidget *parent)
    : QLineEdit(parent)
    , FFolders(new QStringListModel(this))
    , FCompleter(new QCompleter(FFolders, this))
{
    // Attached by setWidget, not QLineEdit::setCompleter, so the line edit does no completing of
    // its own and OfferFolders decides when the popup opens.
    FCompleter->setWidget(this);
    // Matches the case-sensitive startsWith in CompleteCommonPart, so Tab and the popup agree on
    // the candidates.
    FCompleter->setCaseSensitivity(Qt::CaseSensitive);
    FCompleter->setCompletionMode(QCompleter::PopupCompletion);
    // The folder picked in the popup (by the arrow keys too) is the text, which Return takes.
    connect(FCompleter, qOverload<const QString &>(&QCompleter::highlighted), this,
            &QLineEdit::setText);
    connect(FCompleter, qOverload<const QString &>(&QCompleter::activated), this,
            &QLineEdit::setText);
    connect(this, &QLineEdit::textEdited, this, &TPathField::OfferFolders);
}

bool TPathField::event(QEvent *event)
{
    // Tab completes here, as in a shell, instead of moving the focus on.
    if (event->type() == QEvent::KeyPress) {
        // Caught in event() because QWidget uses Tab for moving the focus before keyPressEvent
        // would see it. Shift+Tab still moves the focus back.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            CompleteCommonPart();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TPathField::keyPressEvent(QKeyEvent *event)
{
    // Taken here, so that they never reach the dialog's OK or キャンセル.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        FCompleter->popup()->hide();
        Q_EMIT Entered();
    } else if (event->key() == Qt::Key_Escape) {
        // With the popup open, Escape closes just that; the next one leaves the field.
        if (FCompleter->popup()->isVisible())
            FCompleter->popup()->hide();
        else
            Q_EMIT Left();
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

void TPathField::OfferFolders()
{
    ListFoldersFor(text());
    FCompleter->setCompletionPrefix(text());
    const bool onlyItself =
        FCompleter->completionCount() == 1 && FCompleter->currentCompletion() == text();
    if (FCompleter->completionCount() > 0 && !onlyItself)
        FCompleter->complete();
    else
        FCompleter->popup()->hide();
}

void TPathField::ListFoldersFor(const QString &text)
{
    // Only paths from the root or the home folder are completed.
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    if (!(text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('~'))) || slash < 0) {
        FFolders->setStringList({});
        FListed.clear();
        return;
    }
    const QString folderPart = text.left(slash + 1);
    const bool withHidden = FHiddenOffered || text.mid(slash + 1).startsWith(QLatin1Char('.'));
    // The "." keeps the two kinds of listing apart. "/srv/.c" gives "/srv/." and "/srv/c" gives
    // "/srv/", so typing the dot lists again, while going on to "/srv/.co" reuses the list without
    // reading the disk.
    const QString listed = withHidden ? folderPart + QLatin1Char('.') : folderPart;
    if (listed == FListed)
        return;
    FListed = listed;
    const std::optional<std::string> folder =
        paths::FromTyped(folderPart, files::HomeFolder(), "/");
    const files::NameList names =
        folder ? files::ListSubfolders(*folder, withHidden ? files::HiddenEntries::Keep
                                                           : files::HiddenEntries::Skip)
               : files::NameList();
    QStringList offered;
    // The closing "/" makes a taken entry the folder part of the next listing.
    for (const std::string_view name : names)
        offered << folderPart + paths::DisplayText(name) + QLatin1Char('/');
    FFolders->setStringList(offered);
}

void TPathField::CompleteCommonPart()
{
    ListFoldersFor(text());
    QStringList matching;
    for (const QString &folder : FFolders->stringList()) {
        if (folder.startsWith(text()))
            matching << folder;
    }
    // Tab then changes nothing, but event() has still consumed it.
    if (matching.isEmpty())
        return;
    QString common = matching.front();
    // Cuts the first match back to what the others share: "/srv/d" with "/srv/data1/" and
    // "/srv/data2/" becomes "/srv/data". A single match is taken whole. The text never gets
    // shorter, as every match begins with it.
    for (const QString &folder : matching) {
        qsizetype same = 0;
        while (same < common.size() && same < folder.size() && common[same] == folder[same])
            ++same;
        common.truncate(same);
    }
    setText(common);
    // Called by hand, since setText does not trigger it; after a single match it offers the
    // folders inside.
    OfferFolders();
}
