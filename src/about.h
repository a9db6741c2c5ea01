// The about box: the program's icon, name, version and copyright, and a link to the home
// page. Made once at start-up, hidden, and shown modally by the main window's about command.
#pragma once

#include "vcl/Forms.h"

class QFrame;
class QLabel;
class TBitBtn;
class TLinkLabel;

// One text for the link's caption and the address that a click opens.
extern const char *const kHomePage;
extern const char *const kCopyright;

class TfrmAbout : public TForm
{
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *owner = nullptr);

    QFrame *Panel1;
    QLabel *Image1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QFrame *Panel4;
    TLinkLabel *Label18;
    TBitBtn *BitBtn1;

    void Label18Click(TObject *Sender);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool FPlaced = false;
};

extern TfrmAbout *frmAbout;
