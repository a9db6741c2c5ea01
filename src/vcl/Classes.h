// Stand-in for the form library's component base class: an object owned by another, which
// destroys it with itself (Qt's parent). The owner need not be a window.
#pragma once

#include <QObject>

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
