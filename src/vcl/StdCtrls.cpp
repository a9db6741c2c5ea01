/*
 * Builds the labels, panels and fonts of the forms and decides how screen readers see them. The
 * constructors of TLinkLabel and TPanel, and LabelAlso(), each install an accessibility factory on
 * first use; when Qt needs an interface it asks the factories by class name, and a null answer
 * passes the object on. TLinkLabel turns input from mouse, keyboard and screen reader into the one
 * signal Click(). LabelAlso() leaves the title as a property on the value label, where the factory
 * finds it.
 */
#include "vcl/StdCtrls.h"

#include <QAccessibleWidget>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace {

// The link as a screen reader sees it: role link, its address as the name, its hint as the
// description, and one action that follows it.
class TLinkAccessible : public QAccessibleWidget
{
public:
    explicit TLinkAccessible(TLinkLabel *link)
        : QAccessibleWidget(link, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        // The constructor accepts only a TLinkLabel, so the static cast holds.
        const auto *link = static_cast<const TLinkLabel *>(widget());
        switch (kind) {
        case QAccessible::Name:
            return link->text();
        case QAccessible::Description:
            return link->toolTip();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &action) override
    {
        auto *link = static_cast<TLinkLabel *>(widget());
        if (action != pressAction())
            return;
        // The focus moves before the signal, as it does with a mouse click, so that Return and
        // Space work on the link afterwards.
        link->setFocus(Qt::OtherFocusReason);
        Q_EMIT link->Click();
    }
};

QAccessibleInterface *LinkAccessible(const QString &className, QObject *object)
{
    auto *link = qobject_cast<TLinkLabel *>(object);
    // Qt asks for each class name up the inheritance chain, so an object of a derived class can
    // also arrive here under the name TLinkLabel.
    return link && className == QLatin1String("TLinkLabel") ? new TLinkAccessible(link) : nullptr;
}

constexpr char kAlsoLabelledBy[] = "mokeranAlsoLabelledBy";

// A plain label with a title that labels it beside its buddy.
class TAlsoLabelledAccessible : public QAccessibleWidget
{
public:
    TAlsoLabelledAccessible(QLabel *value, QLabel *title)
        : QAccessibleWidget(value, QAccessible::StaticText)
        , FTitle(title)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? static_cast<const QLabel *>(widget())->text()
                                         : QAccessibleWidget::text(kind);
    }

    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        // `match` is a set of flags: the title is added only if labels are asked for, and no
        // longer once it has been deleted, as the pointer is then null.
        if ((match & QAccessible::Label) && FTitle)
            found.append({QAccessible::queryAccessibleInterface(FTitle), QAccessible::Label});
        return found;
    }

private:
    QPointer<QLabel> FTitle;
};

QAccessibleInterface *AlsoLabelledAccessible(const QString &className, QObject *object)
{
    auto *value = qobject_cast<QLabel *>(object);
    if (!value || className != QLatin1String("QLabel"))
        return nullptr;
    // A label without the property gives null here, and so keeps the interface that Qt makes for
    // it.
    auto *title = qobject_cast<QLabel *>(value->property(kAlsoLabelledBy).value<QObject *>());
    return title ? new TAlsoLabelledAccessible(value, title) : nullptr;
}

// A panel as screen readers see it: a pane named by its accessible name (Qt would call a
// plain frame a frame, which a screen reader takes for a window).
QAccessibleInterface *PanelAccessible(const QString &className, QObject *object)
{
    auto *panel = qobject_cast<TPanel *>(object);
    return panel && className == QLatin1String("TPanel")
               ? new QAccessibleWidget(panel, QAccessible::Pane)
               : nullptr;
}

} // namespace

TPanel::TPanel(QWidget *parent)
    : QFrame(parent)
{
    // A static local is initialised once, so the first panel installs the factory and later ones
    // do not add it again; the comma expression only supplies the value for it.
    static const bool registered = (QAccessible::installFactory(PanelAccessible), true);
    Q_UNUSED(registered);
}

void LabelAlso(QLabel *title, QLabel *value)
{
    static const bool registered = (QAccessible::installFactory(AlsoLabelledAccessible), true);
    Q_UNUSED(registered);
    // The property has to be in place before the interface is made anew, since the factory reads
    // the title from it.
    value->setProperty(kAlsoLabelledBy, QVariant::fromValue<QObject *>(title));
    // An interface made before (as its text was set) is dropped, to be made again with it.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(value);
    if (made && !dynamic_cast<TAlsoLabelledAccessible *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

TLinkLabel::TLinkLabel(QWidget *parent)
    : QLabel(parent)
{
    static const bool registered = (QAccessible::installFactory(LinkAccessible), true);
    Q_UNUSED(registered);
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::ClickFocus); // out of the tab order, which stays as it is
    setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        FPressed = true;
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The position is relative to the label, so a release after dragging off it clicks nothing.
    // FPressed rules out the release that ends a double-click.
    const bool click = FPressed && rect().contains(event->position().toPoint());
    // Reset before the signal, so that a slot finds the label at rest.
    FPressed = false;
    if (click)
        Q_EMIT Click();
}

void TLinkLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base is not called, because QWidget's handler would pass the event to mousePressEvent()
    // and set FPressed again. A double-click arrives as press, release, double-click, release, and
    // so gives one Click().
    event->accept();
    FPressed = false; // the second half of a double-click: its release clicks nothing
}

void TLinkLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT Click();
        break;
    default:
        // Other keys go to the base, so that they can still reach the parent.
        QLabel::keyPressEvent(event);
    }
}

QLabel *NewLabel(QWidget *parent, int left, int top, const QString &caption)
{
    auto *label = new QLabel(parent);
    // With the default format, Qt would guess from the caption whether it is markup, and a text
    // such as <b> would vanish.
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    SetCaption(label, caption);
    return label;
}

void SetCaption(QLabel *label, const QString &caption)
{
    label->setText(caption);
    // Outside a layout a label keeps its old size when its text changes, and a longer caption
    // would be cut.
    label->adjustSize();
}

QFrame *NewPanel(QWidget *parent, const QRect &bounds, TPanelBevel bevel)
{
    auto *panel = new TPanel(parent);
    panel->setGeometry(bounds);
    switch (bevel) {
    case TPanelBevel::Lowered:
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case TPanelBevel::Framed:
        panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
        break;
    }
    return panel;
}

QFont MakeFont(const QString &family, int pixelHeight, bool bold)
{
    QFont font(family);
    // A size in pixels does not vary with the screen's dots per inch, as one in points would.
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

void SubstituteMissingFonts()
{
    // The font database needs the QGuiApplication, so this can run only once that exists.
    const QStringList installed = QFontDatabase::families();
    for (const QString &face :
         {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS UI Gothic")}) {
        // Substitution goes by family name, so fonts from MakeFont() can keep asking for the
        // original face.
        if (!installed.contains(face))
            QFont::insertSubstitution(face, QStringLiteral("IPAPGothic"));
    }
}
