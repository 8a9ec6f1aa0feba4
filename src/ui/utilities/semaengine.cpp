#include "sema.h"

#include "application.h"
#include "basedal_qxorm_orvix.h"
#include "cyclichandler.h"
#include "datetime.h"
#include "pendreldevice.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "serial.h"
#include "systemhw.h"
#include "timersoftware.h"
#include "utils.h"
#include "vqexception.h"

#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>

namespace Vq::Kov3::UI {

namespace {

using E = SemaEnum;
constexpr qint64 semaTick1s = Sema::TicksPerSecond;

// The whole second of a tick value. Floor, whatever the race's rounding rule:
// an interval fires in its own second, never in the one before.
qint64 semaWholeSecond(qint64 ticks)
{
    qint64 r = ticks % semaTick1s;
    if (r < 0)
        r += semaTick1s;
    return ticks - r;
}

bool semaInSecondOf(const boost::optional<qint64> &mark, qint64 now)
{
    return mark && now >= *mark && now < *mark + semaTick1s;
}

const QByteArray semaBlanks36(36, ' ');

} // namespace

// ---- timer 4: the boards' hold of a start-check result ----

bool Sema::softwareTimer4Expired()
{
    TimerSoftware *timer = application ? application->timer(4) : nullptr;
    return timer && timer->stopIfExpired();
}

bool Sema::softwareTimer4Stopped()
{
    TimerSoftware *timer = application ? application->timer(4) : nullptr;
    return !timer || timer->count() == TimerSoftware::Stopped;
}

bool Sema::softwareTimer4Active()
{
    TimerSoftware *timer = application ? application->timer(4) : nullptr;
    return timer && timer->isActive();
}

// ---- lamps ----

void Sema::setRedLamp(qint64)
{
    QMutexLocker locker(&lampMutex);
    lampRed = true;
    lampGreen = lampYellow = false;
    pixelStep = 0;
}

void Sema::setGreenLamp(qint64)
{
    QMutexLocker locker(&lampMutex);
    lampGreen = true;
    lampRed = lampYellow = false;
    pixelStep = 0;
}

void Sema::setYellowLamp(qint64)
{
    QMutexLocker locker(&lampMutex);
    lampYellow = true;
    lampRed = lampGreen = false;
    pixelStep = 0;
}

void Sema::setPixelLamp(qint64 time, bool yellow)
{
    QMutexLocker locker(&lampMutex);
    if (time == 0)
        QThread::msleep(30);
    pixelStep = pixelStep == 0 ? 4 : pixelStep - 1;
    lampRed = lampGreen = false;
    if (yellow)
        lampYellow = true;
}

void Sema::clearGreenLamp()
{
    QMutexLocker locker(&lampMutex);
    lampGreen = false;
}

void Sema::clearYellowLamp()
{
    QMutexLocker locker(&lampMutex);
    lampYellow = false;
}

void Sema::drainPixelLamp()
{
    QMutexLocker locker(&lampMutex);
    while (pixelStep != 0) {
        QThread::msleep(30);
        pixelStep = pixelStep == 0 ? 4 : pixelStep - 1;
        lampRed = lampGreen = false;
        QThread::msleep(60);
    }
}

void Sema::resetStatus(qint64 time)
{
    QMutexLocker locker(&lampMutex);
    lampRed = lampGreen = lampYellow = false;
    pixelStep = 0;
    if (time == 0) {
        bool changed = false;
        {
            QMutexLocker text(&textMutex);
            displayColor = 0;
            changed = m_numOfPixels != 0;
            m_numOfPixels = 0;
        }
        if (changed)
            Q_EMIT numOfPixelsChanged();
    }
}

Sema::Lamps Sema::lamps()
{
    QMutexLocker locker(&lampMutex);
    return {lampRed, lampGreen, lampYellow, pixelStep};
}

void Sema::setLampColor(int color, qint64 time)
{
    switch (color) {
    case E::SEMA_COLOR_OFF: resetStatus(time); break;
    case E::SEMA_COLOR_RED: setRedLamp(time); break;
    case E::SEMA_COLOR_YELLOW: setYellowLamp(time); break;
    case E::SEMA_COLOR_GREEN: setGreenLamp(time); break;
    case E::SEMA_COLOR_PIXEL: setPixelLamp(time, false); break;
    case E::SEMA_COLOR_YELLOW_PIXEL: setPixelLamp(time, true); break;
    default: break;
    }
}

void Sema::setDisplayColor(int color)
{
    bool changed = false;
    {
        QMutexLocker text(&textMutex);
        displayColor = color;
        if (color == E::SEMA_COLOR_PIXEL || color == E::SEMA_COLOR_YELLOW_PIXEL) {
            m_numOfPixels = m_numOfPixels == 0 ? 5 : m_numOfPixels - 1;
            changed = true;
        } else if (color >= 0 && color <= 6) {
            changed = m_numOfPixels != 0;
            m_numOfPixels = 0;
        }
    }
    if (changed)
        Q_EMIT numOfPixelsChanged();
}

void Sema::setDisplayText(const QString &text)
{
    QMutexLocker locker(&textMutex);
    displayText = text;
}

void Sema::playSound(int sound)
{
    uint frequency = 0, duration = 0;
    switch (sound) {
    case E::SEMA_SOUND_BIP: frequency = 922, duration = 300; break;
    case E::SEMA_SOUND_BOOP: frequency = 460, duration = 300; break;
    case E::SEMA_SOUND_LONG_BIP: frequency = 1840, duration = 1000; break;
    case E::SEMA_SOUND_LONG_BOOP: frequency = 460, duration = 1000; break;
    default: return;
    }
    if (application && application->systemHw())
        application->systemHw()->setSound(frequency, duration, true, isInternalSound);
    Q_EMIT soundPlayed(frequency, duration);
}

// ---- activation ----

void Sema::activateSequence(const boost::optional<qint64> &at)
{
    QMutexLocker locker(&stateMutex);
    const qint64 now = semaWholeSecond(at ? *at : DateTime::getDateTime());
    const auto armAt = [this, now](qint64 start, bool skipPast) {
        qDebug().noquote() << "Start light armed for" << start << "at" << now;
        nextStart = start;
        currentInterval = 0;
        if (skipPast) {
            const int type = runningType();
            int i = 0;
            while (auto interval = intervalAt(i, type)) {
                if (start + interval->time > now)
                    break;
                ++i;
            }
            currentInterval = i;
        }
        isOff = false;
        Q_EMIT isOffChanged();
        sendStartSequence();
        sequencePosition = 0;
        armStep();
        lastSecondMark = boost::none;
        countdownStep(0);
        showNextStart();
    };
    const auto manual = [this] {
        setSemaOff();
        currentInterval = 0;
        resetStatus(0);
        pendingFireTime = boost::none;
        stopStep();
        armStep();
    };

    if (sequenceMode == E::SEQUENCE_MODE_AUTO) {
        const int first = sequenceTypes.value(0, 0);
        if (!startTime || !startDate || !repetitionTimes.contains(first)) {
            if (!isOff) {
                isOff = true;
                bibFrozen = false;
                Q_EMIT isOffChanged();
                saveIsOff();
            }
            qDebug().noquote() << "Start light: no start time or repetition time";
            showMessage(tr("Please enter start time and repetition time"), 1500, QStringLiteral("#d29730"));
            return;
        }
        resetStatus(0);
        pendingFireTime = boost::none;
        stopStep();
        nextStart = *startDate + *startTime;
        currentInterval = boost::none;
        calculateRepetitionTime();
        blankBoards(0);
        setDisplayText(QString());
        const qint64 l = repetitionTimes.value(first, 0);
        if (l == 0)
            return;
        const qint64 t0 = intervalAt(0, runningType()).value_or(SemaInterval()).time;
        qint64 start = *nextStart;
        if (now > start)
            start = now - ((now - start) % l);
        while (start + t0 < now)
            start += l;
        resetStatus(0);
        pendingFireTime = boost::none;
        armAt(start, false);
        return;
    }
    if (sequenceMode == E::SEQUENCE_MODE_AUTOSTART) {
        const boost::optional<qint64> e = nextAutoStartTime();
        if (e && now < *e) {
            resetStatus(0);
            pendingFireTime = boost::none;
            stopStep();
            armAt(*e, true);
            return;
        }
    }
    manual();
}

void Sema::followAutoStart(qint64 now)
{
    QMutexLocker locker(&stateMutex);
    if (sequenceMode != E::SEQUENCE_MODE_AUTOSTART || !currentInterval || *currentInterval != 0)
        return;
    const boost::optional<qint64> e = nextAutoStartTime();
    if (!e || now >= *e || nextStart == e)
        return;
    resetStatus(0);
    pendingFireTime = boost::none;
    nextStart = e;
    const int type = runningType();
    int i = 0;
    while (auto interval = intervalAt(i, type)) {
        if (*e + interval->time > now)
            break;
        ++i;
    }
    currentInterval = i;
    bibFrozen = false;
    refreshNextBib();
    sequencePosition = 0;
    showNextStart();
    sendStartSequence();
}

void Sema::applyActivationTime()
{
    QMutexLocker locker(&stateMutex);
    if (!activationTime || sequenceMode != E::SEQUENCE_MODE_MANUAL)
        return;
    if (isOff && currentInterval) {
        currentInterval = 0;
        const qint64 rounded = semaWholeSecond(*activationTime);
        const qint64 up = rounded == *activationTime ? rounded : rounded + semaTick1s;
        nextStart = up - intervalAt(0, runningType()).value_or(SemaInterval()).time;
        isOff = false;
        Q_EMIT isOffChanged();
        sendStartSequence();
        lastSecondMark = rounded;
        countdownStep(0);
        showNextStart();
        if (isInternalSound && application && application->systemHw())
            application->systemHw()->setSound(2000, 300, false, true);
    }
    activationTime = boost::none;
}

// ---- the step ----

void Sema::countdownStep(unsigned char)
{
    // Whoever holds the state may be waiting for this step to end (stopping
    // the light waits for the slot): never wait for the lock here. The next
    // tick fires what is due.
    if (!stateMutex.try_lock())
        return;
    try {
        stepLocked();
    } catch (std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Sema::countdownStep", __FILE__, __LINE__);
    }
    stateMutex.unlock();
}

void Sema::applyOffMode(qint64 now, bool force)
{
    const auto red = [this] {
        drainPixelLamp();
        clearGreenLamp();
        clearYellowLamp();
        setRedLamp(0);
        setDisplayColor(E::SEMA_COLOR_RED);
    };
    const auto dark = [this] {
        resetStatus(0);
        setDisplayColor(0);
    };
    const bool changed = force || !lastOffMode || *lastOffMode != offMode;
    switch (offMode) {
    case E::SEMA_OFF_MODE_OFF:
        if (changed)
            dark();
        break;
    case E::SEMA_OFF_MODE_ONLY_RED:
        if (changed)
            red();
        break;
    case E::SEMA_OFF_MODE_BLINKING_RED:
        if (!lastBlinkToggle || now - *lastBlinkToggle >= semaTick1s) {
            lastBlinkToggle = now;
            blinkPhase = !blinkPhase;
            if (blinkPhase)
                red();
            else
                dark();
        }
        break;
    case E::SEMA_OFF_MODE_ON:
        if (changed) {
            setPixelLamp(0, false);
            setGreenLamp(0);
            setYellowLamp(0);
            setRedLamp(0);
            setDisplayColor(0);
        }
        break;
    default: break;
    }
    lastOffMode = offMode;
}

void Sema::stepLocked()
{
    qint64 raw = DateTime::getDateTime();
    qint64 now = semaWholeSecond(raw);
    if (!currentInterval) {
        if (!semaInSecondOf(lastSecondMark, now))
            refreshCountdownDisplay(now);
        lastSecondMark = now;
        return;
    }
    followAutoStart(now);
    if (softwareTimer4Expired() && semaTabType != 0) {
        boardText.clear();
        lastBoardText.clear();
        if (RunningDisplayboard *board = displayboard) {
            if (semaTabType == 3 || semaTabType == 4) {
                board->clearGraphicRect(boardMode(), 0, 360, 90, 24, 128);
                board->drawGraphicText(boardMode(), 0, 368, 128, 1, "%s", tr("START").toLatin1().constData());
                board->drawGraphicText(boardMode(), 0, 376, 128, 1, "%s", tr("TIME ").toLatin1().constData());
            } else {
                board->sendText(3840, "%s", semaBlanks36.constData());
            }
        }
    }
    if (!bibFrozen)
        refreshNextBib();
    if (isOff) {
        if (!semaInSecondOf(lastSecondMark, now)) {
            applyOffMode(now, false);
            refreshCountdownDisplay(now);
            lastSecondMark = now;
        }
        if (pendingFireTime) {
            pendingFireTime = boost::none;
            setDisplayText(QString());
        }
        return;
    }
    lastOffMode = boost::none;
    if (!nextStart)
        return;

    int type = runningType();
    boost::optional<SemaInterval> p = intervalAt(*currentInterval, type);
    bool waiting = true;
    bool first = true;
    int fineWaits = 0;
    for (;;) {
        if (!p) {
            // The sequence is complete; its end belongs to the next second.
            if (semaInSecondOf(lastSecondMark, now))
                return;
            postSingleStartStop();
            sequencePosition = 0;
            currentInterval = 0;
            const int firstType = sequenceTypes.value(0, 0);
            if (sequenceMode == E::SEQUENCE_MODE_AUTO) {
                const qint64 r = repetitionTimes.value(firstType, 0);
                if (r != 0) {
                    // The grid: each start is the previous start plus the repetition time.
                    *nextStart += r;
                    bibFrozen = false;
                    refreshNextBib();
                    showNextStart();
                } else {
                    nextStart = boost::none;
                    setSemaOff();
                }
            } else if (sequenceMode == E::SEQUENCE_MODE_AUTOSTART) {
                const boost::optional<qint64> e = nextAutoStartTime();
                if (e) {
                    nextStart = e;
                    bibFrozen = false;
                    refreshNextBib();
                    showNextStart();
                } else {
                    if (m_race)
                        m_race->setNextAutoStart(nullptr);
                    nextStart = boost::none;
                    setSemaOff();
                }
            } else {
                nextStart = boost::none;
                setSemaOff();
            }
            pendingFireTime = boost::none;
            setDisplayText(QString());
            if (!nextStart) {
                if (isOff)
                    applyOffMode(now, true);
                else
                    resetStatus(0);
                lastSecondMark = now;
                return;
            }
            type = runningType();
            p = intervalAt(*currentInterval, type);
            if (!p)
                return; // an empty table: nothing to play
        }
        const qint64 fire = *nextStart + p->time;
        pendingFireTime = fire;
        if (first && raw + 10000 < fire)
            break;
        const bool last = !intervals.contains({*currentInterval + 1, type});
        if (last && p->color <= E::SEMA_COLOR_OFF && p->sound == E::NO_SEMA_SOUND) {
            if (first && now < fire) {
                // Wait inside the step for the second of a silent end, a few
                // fine waits at most; the next step goes on from here.
                if (++fineWaits > 8)
                    break;
                if (fire - raw > 1750)
                    QThread::msleep(30);
                raw = DateTime::getDateTime();
                now = semaWholeSecond(raw);
                continue;
            }
            lastSecondMark = boost::none;
            resetStatus(0);
            p = boost::none;
            continue;
        }
        if (fire != lastFiredTime) {
            lastFiredTime = fire;
            setLampColor(p->color, fire);
        }
        if (waiting && now < fire)
            break;
        setDisplayColor(p->color);
        playSound(p->sound);
        const boost::optional<SemaInterval> previous =
            *currentInterval > 0 ? intervalAt(*currentInterval - 1, type) : boost::none;
        startJob(waiting, p, previous);
        *currentInterval += 1;
        const boost::optional<SemaInterval> q = intervalAt(*currentInterval, type);
        if (q && q->time == p->time) {
            p = q;
            waiting = false;
            first = false;
            continue;
        }
        break;
    }
    if (!semaInSecondOf(lastSecondMark, now))
        refreshCountdownDisplay(now);
    lastSecondMark = now;
}

void Sema::startJob(bool waiting, const boost::optional<SemaInterval> &fired,
                    const boost::optional<SemaInterval> &previous)
{
    // The job reads the start, the bib and the run as they are now, in one piece.
    const JobSnapshot snapshot {nextStart, nextBib, nextRun};
    if (m_jobsInline) {
        startEventJob(waiting, fired, previous, snapshot);
        return;
    }
    QPointer<Sema> self(this);
    QThreadPool::globalInstance()->start([self, waiting, fired, previous, snapshot] {
        Utils::setCurrentThreadName(QStringLiteral("SemaEventThread"));
        if (self)
            self->startEventJob(waiting, fired, previous, snapshot);
        Dal_QxORM::closeThreadConnection();
    });
}

void Sema::showNextStart()
{
    if (!currentInterval || !nextStart)
        return;
    char buffer[18] = {};
    DateTime::timeFormatter(*nextStart, buffer, sizeof buffer, 16421);
    boardText = (tr("Next start") + QStringLiteral(": ") + QString::fromLatin1(buffer)).left(41);
    showMessage(boardText, 3000, QStringLiteral("#007743"));
}

void Sema::refreshCountdownDisplay(qint64 now)
{
    if (softwareTimer4Stopped() && nextStart) {
        if (!isOff)
            setDisplayText(DateTime::displayTime(now - *nextStart, 8228));
        else
            setDisplayText(now < *nextStart ? DateTime::displayTime(*nextStart, 16421) : QString());
    }
    RunningDisplayboard *board = displayboard;
    if (semaTabType == 0 || !board)
        return;
    const bool graphic = semaTabType == 3 || semaTabType == 4;
    if (board->isDisplayboardCleared()) {
        if (!boardsBlanked) {
            boardsBlanked = true;
            boardText.clear();
            lastBoardText.clear();
            blankBoards(0);
        }
        return;
    }
    const bool timer4Active = softwareTimer4Active();
    if (isOff) {
        if (!boardsBlanked) {
            boardsBlanked = true;
            blankBoards(128);
        }
        boardText.clear();
        lastBoardText.clear();
        if (graphic)
            board->drawGraphicTextScaled(boardMode(), 30, 372, 128, 2, 90, 16421, 0, now, nullptr, 0, boost::none);
        else
            board->sendTimeFrame(3840, 16421, 0, now, nullptr, 0, boost::none, false);
    } else {
        if (boardsBlanked) {
            boardsBlanked = false;
            boardText.clear();
            lastBoardText.clear();
            if (graphic) {
                board->drawGraphicText(boardMode(), 0, 368, 128, 1, "%s", tr("START").toLatin1().constData());
                board->drawGraphicText(boardMode(), 0, 376, 128, 1, "%s", tr("TIME ").toLatin1().constData());
            } else {
                board->sendText(3840, "%s", semaBlanks36.constData());
            }
        }
        if (graphic) {
            board->drawGraphicTextScaled(boardMode(), 42, 376, 128, 1, 48, 16421, 0, now, nullptr, 0, boost::none);
            if (!timer4Active && nextStart)
                board->drawGraphicTextScaled(boardMode(), 36, 368, 128, 1, 54, 8709, 0, now - *nextStart, nullptr, 0,
                                             boost::none);
        } else if (!timer4Active && nextStart) {
            board->displayRunningTime(3840, now - *nextStart, boost::none, int(m_race ? m_race->getTimePrecision() : 2),
                                      0, boost::none);
        }
    }
    // The next starter's row of the text boards.
    if (!graphic && (isOff || !timer4Active)) {
        if (nextBib) {
            if (semaTabType == 2 && nextStart) {
                char buffer[18] = {};
                DateTime::timeFormatter(*nextStart, buffer, sizeof buffer, 16421);
                boardText = QString::asprintf(" %s N%3u", buffer, *nextBib % 1000);
            } else {
                boardText = QString::asprintf(" %3u", *nextBib % 1000);
            }
            if (boardText != lastBoardText) {
                lastBoardText = boardText;
                board->sendText(3848, "%s", boardText.toLatin1().constData());
            }
        } else if (!boardText.isEmpty()) {
            boardText.clear();
            lastBoardText.clear();
            board->sendText(3848, "%s", semaBlanks36.constData());
        }
    }
}

// ---- the display clock ----

void Sema::sendStartSequence()
{
    PendrelDevice *clock = pendrel();
    if (!clock || !currentInterval || !nextStart)
        return;
    const int t = sequenceTypes.value(0, 0);
    const QString id = getIdSequenceType(t);
    const bool resend = id != lastSequenceId;
    lastSequenceId = id;
    // The stopwatch form of a whole-second time of day: the clock reads its
    // HH:MM:SS and passes over the marked decimals ("21:41:10_.0000"; PC
    // online and backup races leave out the '_').
    constexpr int clockTimePrecision = 5;
    clock->setStartSequence(sequenceMode == E::SEQUENCE_MODE_AUTO ? 1 : 0,
                            DateTime::displayCronoTime(*nextStart, clockTimePrecision), DateTime::formatDate(*nextStart),
                            DateTime::displayCronoTime(repetitionTimes.value(t, 0), clockTimePrecision),
                            id, getStringSequenceType(t), getListInterval(t), resend, bibText,
                            sequenceMode != E::SEQUENCE_MODE_AUTOSTART);
}

void Sema::sendSequence()
{
    PendrelDevice *clock = pendrel();
    if (!clock)
        return;
    const int t = sequenceTypes.value(0, 0);
    clock->setSequence(getIdSequenceType(t), getStringSequenceType(t), getListInterval(t));
}

void Sema::sendLampOutputs(bool output1, bool output2, bool output3, bool output4)
{
    QMutexLocker locker(&stateMutex);
    const uint mask = (output1 ? 1u : 0u) + (output2 ? 4u : 0u) + (output3 ? 2u : 0u) + (output4 ? 8u : 0u);
    if (serial)
        serial->serial_out(2, 0, "#0100%02.2X\r", mask);
    QThread::msleep(20);
}

} // namespace Vq::Kov3::UI
