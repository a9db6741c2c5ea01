// Stand-ins for the form library's base classes: TObject, what every handler receives as its
// sender, and TComponent, an object owned by another, which destroys it with itself (Qt's
// parent). The owner need not be a window.
#pragma once

#include <QObject>

using TObject = QObject;

class TComponent : public QObject
{
    Q_OBJECT
public:
    explicit TComponent(QObject *Owner)
        : QObject(Owner)
    {
    }

    QObject *Owner() const { return parent(); }
};
