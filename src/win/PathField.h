// The browse dialog's one-line path field, as the desktop's file choosers have it: the folders
// of the folder typed so far are offered as one types (hidden ones once a "." is typed, or
// while they are shown in the tree), Tab completes as far as they agree, Return asks to go
// to the path (Entered) and Escape to leave the field (Left) rather than the dialog.
#pragma once

#include <QLineEdit>
#include <string>

class QCompleter;
class QStringListModel;

class TPathField : public QLineEdit
{
    Q_OBJECT
public:
    explicit TPathField(QWidget *parent);

    void SetHiddenFoldersOffered(bool offered) { FHiddenOffered = offered; }

    QCompleter *Completer() const { return FCompleter; }

Q_SIGNALS:
    void Entered();
    void Left();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Lists the folders that may follow the text, and shows those that do in the popup.
    void OfferFolders();
    void ListFoldersFor(const QString &text);
    // Tab: the text made as long as the folders it may name agree.
    void CompleteCommonPart();

    QStringListModel *FFolders;
    QCompleter *FCompleter;
    QString FListed; // the text's folder part (and a "." when hidden ones were) last listed
    bool FHiddenOffered = false;
};
