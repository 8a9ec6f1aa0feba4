#pragma once

// Race files and captured report lines for the service and list-model tests.

#include "daofixture.h"
#include "event.h"
#include "racefixture.h"

#include <QMutex>
#include <QStringList>

namespace bizfixture {

using Vq::Kov3::Entities::Event;

inline QSharedPointer<Event> makeEvent(const QVariant &race, qint64 bib, qint64 rowIndex = 0)
{
    auto event = QSharedPointer<Event>::create(QVariant(daofixture::newId()));
    event->setIdRace(daofixture::raceRef(race));
    event->setBibNumber(bib);
    event->setRowIndex(rowIndex);
    event->setTicks(qint64(50000) * bib);
    return event;
}

// Collects the critical lines (the exception reports) while it lives.
class CriticalLog
{
public:
    CriticalLog()
    {
        QMutexLocker locker(&mutex());
        lines().clear();
        m_previous = qInstallMessageHandler(&CriticalLog::handler);
    }
    ~CriticalLog() { qInstallMessageHandler(m_previous); }

    QStringList take() const
    {
        QMutexLocker locker(&mutex());
        return std::exchange(lines(), {});
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type != QtCriticalMsg)
            return;
        QMutexLocker locker(&mutex());
        lines().append(message);
    }
    static QStringList &lines()
    {
        static QStringList all;
        return all;
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }

    QtMessageHandler m_previous = nullptr;
};

} // namespace bizfixture
