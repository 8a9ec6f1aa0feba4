#pragma once

#include <QDir>
#include <QObject>

namespace Vq::Kov3::BizHW {

// The file-system check run before a broken store is recreated. The desktop
// leaves checking to the operating system, so the check passes at once.
class BizFSChecker : public QObject
{
    Q_OBJECT

public:
    BizFSChecker(const QDir &root, const QDir &second, QObject *parent = nullptr);

    bool check();
    const QDir &root() const { return m_root; }
    const QDir &second() const { return m_second; }

Q_SIGNALS:
    void checked();

private:
    QDir m_root;
    QDir m_second;
};

} // namespace Vq::Kov3::BizHW
