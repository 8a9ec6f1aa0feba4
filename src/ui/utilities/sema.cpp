#include "sema.h"

#include "application.h"
#include "cyclichandler.h"
#include "cyclichandlerex.h"
#include "datetime.h"
#include "eventslistmodelex.h"
#include "pendreldevice.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <QMutexLocker>

namespace Vq::Kov3::UI {

Sema::Sema(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
    if (application) {
        printer = application->printer();
        serial = application->serial();
        m_handler = application->cyclicHandler();
        if (!serial && race)
            serial = race->serial;
        if (!printer && race)
            printer = race->printer;
        connect(application.data(), &Application::resetModels, this, &Sema::onResetModels);
    }
    initialise();
}

// The race stops the sequence before it deletes the light.
Sema::~Sema() = default;

void Sema::initialise()
{
    QMutexLocker locker(&stateMutex);
    boardText.clear();
    lastBoardText.clear();
    currentInterval = boost::none;
    isOff = true;
    bibFrozen = false;
    startTime = boost::none;
    startDate = boost::none;
    nextStart = boost::none;
    sequenceTypes.clear();
    sequenceTypes.insert(0, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    repetitionTimes.clear();
    intervals.clear();
    configurationAlpineSki(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    configurationNordicSki(SemaEnum::SEMA_SEQUENCE_NORDIC_SKI);
    configurationNordicSki_15(SemaEnum::SEMA_SEQUENCE_NORDIC_SKI_15);
    configurationRally(SemaEnum::SEMA_SEQUENCE_RALLY);
    configurationShakedown(SemaEnum::SEMA_SEQUENCE_SHAKEDOWN);
    configurationUpHillNoCountdown(UpHillNoCountdown);
    configurationUpHillCountdown(UpHillCountdown);
}

void Sema::onResetModels()
{
    if (m_race)
        setModels(m_race->getDisplayboard(), m_race->getEventsModel());
    // The application's printer and serial link, when they came after the light.
    {
        QMutexLocker locker(&stateMutex);
        if (application && !printer)
            printer = application->printer();
        if (application && !serial)
            serial = application->serial();
    }
    QMutexLocker text(&textMutex);
    displayText.clear();
}

void Sema::setModels(RunningDisplayboard *board, EventsListModelEx *events)
{
    QMutexLocker locker(&stateMutex);
    displayboard = board;
    eventsModel = events;
}

PendrelDevice *Sema::pendrel() const
{
    return application ? application->pendrelDevice() : nullptr;
}

CyclicHandler *Sema::handler() const
{
    if (m_handler)
        return m_handler;
    return application ? application->cyclicHandler() : nullptr;
}

void Sema::showMessage(const QString &text, int ms, const QString &color)
{
    Utils::showInfoMessage(text, ms, color);
}

bool Sema::sequenceStatus() const
{
    QMutexLocker locker(&stateMutex);
    return bool(currentInterval);
}

void Sema::setIsOff(bool off)
{
    {
        // The step ends a sequence by switching the light off: the test and
        // the change are one under the state lock.
        QMutexLocker locker(&stateMutex);
        if (off == isOff)
            return;
        isOff = off;
        if (off) {
            if (sequenceMode == SemaEnum::SEQUENCE_MODE_MANUAL && currentInterval)
                currentInterval = 0;
            if (PendrelDevice *clock = pendrel())
                clock->pauseSequence();
        } else if (sequenceMode == SemaEnum::SEQUENCE_MODE_AUTO) {
            qint64 now = DateTime::getDateTime();
            now -= now % TicksPerSecond;
            if (isRestartWithNextMinute) {
                const qint64 t0 = intervalAt(0, runningType()).value_or(SemaInterval()).time;
                const qint64 start = ((now - t0) / TicksPerMinute + 1) * TicksPerMinute;
                startTime = DateTime::getTimeOfDay(start);
                startDate = (start / TicksPerDay) * TicksPerDay;
            }
            activateSequence(now);
        }
    }
    Q_EMIT isOffChanged();
    saveIsActive();
    saveIsOff();
}

void Sema::setSemaOff()
{
    {
        QMutexLocker locker(&stateMutex);
        isOff = true;
        bibFrozen = false;
    }
    postSingleStartStop();
    Q_EMIT isOffChanged();
    if (PendrelDevice *clock = pendrel())
        clock->stopSequence();
}

// The single-start worker (or the PC online worker in PC_SA) learns that the
// light stopped, so that it stops waiting for the automatic start.
void Sema::postSingleStartStop()
{
    if (!m_race)
        return;
    const int kind = m_race->programKindAsInt();
    if (isGenerateStart && (kind == 0 || kind == 1))
        Utils::postMailbox(0, 5);
    else if (isPcSa())
        Utils::postMailbox(3, 5);
}

void Sema::turnOn()
{
    QMutexLocker locker(&stateMutex);
    isOff = false;
    Q_EMIT isOffChanged();
    sendStartSequence();
}

void Sema::resetTextAndPixels()
{
    bool pixelsChanged = false;
    {
        QMutexLocker text(&textMutex);
        displayText.clear();
        displayColor = 0;
        pixelsChanged = m_numOfPixels != 0;
        m_numOfPixels = 0;
    }
    if (pixelsChanged)
        Q_EMIT numOfPixelsChanged();
}

// Everything but the clock's own stop; stateMutex held.
void Sema::stopStepAndClear(bool stopClock)
{
    stopStep();
    currentInterval = boost::none;
    isOff = true;
    bibFrozen = false;
    resetTextAndPixels();
    blankBoards();
    if (stopClock) {
        if (PendrelDevice *clock = pendrel())
            clock->stopSequence();
    }
}

void Sema::stopLight()
{
    QMutexLocker locker(&stateMutex);
    stopStepAndClear(true);
}

void Sema::setSequenceMode(int mode)
{
    if (mode == sequenceMode)
        return;
    {
        QMutexLocker locker(&stateMutex);
        stopStepAndClear(true);
        sequenceMode = mode;
    }
    Q_EMIT sequenceModeChanged();
    saveIsActive();
    saveIsOff();
}

void Sema::setSequenceStatus(bool status)
{
    if (status == sequenceStatus())
        return;
    {
        QMutexLocker locker(&stateMutex);
        if (status) {
            sendSequence();
            activateSequence();
        } else {
            stopStepAndClear(true);
        }
    }
    Q_EMIT sequenceStatusChanged();
    saveIsActive();
    saveIsOff();
}

void Sema::setSequenceActive(bool active, bool off)
{
    {
        QMutexLocker locker(&stateMutex);
        if (active) {
            activateSequence();
            setIsOff(off);
        } else {
            stopStepAndClear(false);
        }
    }
    Q_EMIT sequenceStatusChanged();
}

// The step reads the settings under the state lock: the settings page
// changes them under it too.
void Sema::setSemaTabType(int value)
{
    {
        QMutexLocker locker(&stateMutex);
        if (value == semaTabType)
            return;
        semaTabType = value;
    }
    Q_EMIT semaTabTypeChanged();
}

void Sema::setSetTimeFalseStart(qlonglong value)
{
    {
        QMutexLocker locker(&stateMutex);
        if (value == setTimeFalseStart)
            return;
        setTimeFalseStart = value;
    }
    Q_EMIT setTimeFalseStartChanged();
}

void Sema::setOffMode(int value)
{
    {
        QMutexLocker locker(&stateMutex);
        if (value == offMode)
            return;
        offMode = value;
    }
    Q_EMIT offModeChanged();
}

// Until the first models reset there is no board output to blank.
void Sema::blankBoards(uint operation)
{
    RunningDisplayboard *board = displayboard;
    if (semaTabType == 0 || !board)
        return;
    if (semaTabType == 3 || semaTabType == 4)
        board->clearGraphicRect(boardMode(), 0, 360, 90, 24, operation);
    else
        board->sendText(3840, "%s", QByteArray(36, ' ').constData());
}

void Sema::stopStep()
{
    if (CyclicHandler *h = handler())
        h->stopCyclicEvent(StepEvent);
}

void Sema::armStep()
{
    CyclicHandler *h = handler();
    if (!h)
        return;
    QPointer<Sema> self(this);
    const auto slot = h->allocCyclicEvent(0, 0, 100, 1, [self](unsigned) {
        if (self)
            self->countdownStep(0);
    }, 5000);
    h->setCyclicEvent(StepEvent, slot);
}

void Sema::startSequenceCyclic()
{
    stopStep();
    armStep();
}

void Sema::allocSequenceCyclic()
{
    armStep();
}

void Sema::setActivationTime()
{
    QMutexLocker locker(&stateMutex);
    activationTime = DateTime::getDateTime();
    applyActivationTime();
}

void Sema::setActivationTimeAt(qint64 ticks)
{
    QMutexLocker locker(&stateMutex);
    activationTime = ticks;
    applyActivationTime();
}

void Sema::waitSequenceLock()
{
    QMutexLocker locker(&lampMutex);
}

int Sema::numOfPixels()
{
    QMutexLocker text(&textMutex);
    return m_numOfPixels;
}

void Sema::getDisplayText(QString &text, int &color) const
{
    QMutexLocker locker(&textMutex);
    text = displayText;
    color = displayColor;
}

QString Sema::getDisplayTextOnly() const
{
    QMutexLocker locker(&textMutex);
    return displayText;
}

void Sema::sendDisplayText(const QString &text)
{
    if (PendrelDevice *clock = pendrel())
        clock->sendText(QStringLiteral("\t\x1b") + text + QChar(0x02));
}

void Sema::pendrelDownloadStartingList(const QVariantList &listStartingList)
{
    if (PendrelDevice *clock = pendrel())
        clock->setStartingList(QStringLiteral("13B059CE-DC0A-478A-8A41-89DBE423FAB1"),
                               QStringLiteral("KovPro Starting list"), listStartingList, true);
}

void Sema::saveIsOff()
{
    if (m_race)
        m_race->saveValue(QStringLiteral("SemaIsOff"), isOff ? QStringLiteral("1") : QStringLiteral("0"));
}

void Sema::saveIsActive()
{
    if (m_race)
        m_race->saveValue(QStringLiteral("SemaIsActive"), sequenceStatus() ? QStringLiteral("1") : QStringLiteral("0"));
}

boost::optional<qint64> Sema::getNextStart()
{
    QMutexLocker locker(&stateMutex);
    return nextStart;
}

boost::optional<int> Sema::getCurrentInterval()
{
    QMutexLocker locker(&stateMutex);
    return currentInterval;
}

} // namespace Vq::Kov3::UI
