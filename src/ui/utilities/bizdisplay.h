#pragma once

#include <QObject>

namespace Vq::Kov3::BizHW {

// The unit's display controller; the desktop's window needs nothing of it.
class BizDisplay : public QObject
{
    Q_OBJECT

public:
    explicit BizDisplay(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};

} // namespace Vq::Kov3::BizHW
