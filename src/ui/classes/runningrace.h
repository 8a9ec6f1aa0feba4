#pragma once

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class QQmlContext;

namespace Vq::Kov3::Entities {
class Race;
class Synchronizatione;
}

namespace Vq::Kov3::UI {

// The open race. For now it holds only what closing a race, the worker
// notifications, the label tables and the synchronisation record ask of it.
class RunningRace : public QObject
{
    Q_OBJECT

public:
    explicit RunningRace(QObject *parent = nullptr);
    // The race opened from the race database; newRace tells a race just
    // created from one opened again.
    RunningRace(QQmlContext *context, const QSharedPointer<Entities::Race> &race, bool newRace,
                QObject *parent = nullptr);

    // Builds the race's models and program objects. Not built yet: records the call.
    void init(const QString &configFile, bool printData, bool isLoadApplicationParameters);
    QSharedPointer<Entities::Race> race() const { return m_race; }
    bool isNewRace() const { return m_isNewRace; }

    // 0 single start, 1 group start, 2 simple stopwatch, 5 swimming,
    // 8 training light, 9 vintage cars training, 10 stopwatch, 11 backup, ...
    int programKind() const { return m_programKind; }
    void setProgramKind(int kind) { m_programKind = kind; }
    bool isVintageCarsTraining() const { return m_programKind == 9; }

    // Stops the race's own threads.
    void closeThreads();
    // Closes the race; ends by lowering the application's isRaceClosing.
    void closeRace();

    // The race's physical-to-logical channel map, held in memory only; a
    // missing entry reads as 0 and is created.
    int getPhysic2Logic(int physicalChannel);
    void setPhysic2Logic(int physicalChannel, int logicalChannel);

    // Adds a synchronisation record to the race. Until the race's database
    // service is built, the records are only kept here.
    void addSynchronization(const QSharedPointer<Entities::Synchronizatione> &synchronization);
    QList<QSharedPointer<Entities::Synchronizatione>> synchronizations() const;

    // Writes the race parameters, with application parameters on request, to
    // a settings file. Not built yet: writes nothing and answers false.
    bool saveRaceParameters(const QString &fileName, bool isSaveApplicationParameters);

Q_SIGNALS:
    void newSynchronization();

private:
    int m_programKind = 10;
    QSharedPointer<Entities::Race> m_race;
    bool m_isNewRace = false;
    mutable QMutex m_mutex;
    QMap<int, int> m_physic2Logic;
    QList<QSharedPointer<Entities::Synchronizatione>> m_synchronizations;
};

} // namespace Vq::Kov3::UI
