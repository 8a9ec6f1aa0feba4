#pragma once

#include <QObject>

namespace Vq::Kov3::BizHW {

// The unit's mass-storage (USB device mode) notifier. The desktop never
// connects as a storage device, so the state stays false and nothing is
// emitted; the import and export page watches the drives instead.
class BizMassStorage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool connection READ connection NOTIFY connectionChanged)

public:
    explicit BizMassStorage(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    bool connection() const { return m_connection; }

Q_SIGNALS:
    void connected();
    void disconnected();
    void connectionChanged();

private:
    bool m_connection = false;
};

} // namespace Vq::Kov3::BizHW
