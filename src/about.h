// The about box: the program's icon, name, version and copyright, and a link to the home
// page. Made once at start-up, hidden, and shown modally by the main window's about command;
// its contents (and the fonts they ask for) are made when it is first shown.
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

    // None until the box is first shown.
    QFrame *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QFrame *Panel4 = nullptr;
    TLinkLabel *Label18 = nullptr;
    TBitBtn *BitBtn1 = nullptr;

    void Label18Click(TObject *Sender);
    void setVisible(bool visible) override;

protected:
    std::optional<QPoint> FramePlace(QSize frameSize, int titleBarHeight) const override;

private:
    void CreateContents();
    // The texts' colours, readable on the ground of the palette of now.
    void ColourTexts();
};

extern TfrmAbout *frmAbout;
