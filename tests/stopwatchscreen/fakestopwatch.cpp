#include "fakestopwatch.h"

#include <QMutexLocker>
#include <QThread>

void FakeStopwatch::setCurrentUiStatus(int value)
{
    // As the program: notified only on a real change.
    if (m_currentUiStatus == value)
        return;
    m_currentUiStatus = value;
    Q_EMIT currentUIStatusChanged();
}

void FakeStopwatch::setIsConfirmGaugeDisabled(bool value)
{
    record(QStringLiteral("isConfirmGaugeDisabled=%1").arg(value ? QStringLiteral("true") : QStringLiteral("false")));
    if (m_isConfirmGaugeDisabled == value)
        return;
    m_isConfirmGaugeDisabled = value;
    Q_EMIT isConfirmGaugeDisabledChanged();
}

void FakeStopwatch::init(QObject *form)
{
    record(QStringLiteral("init"));
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_bindFailures.clear();
    if (!form) {
        m_bindFailures << QStringLiteral("form");
        return;
    }
    // The signatures the program's workers connect, queued as they do.
    const struct
    {
        const char *signal;
        const char *slot;
    } links[] = {{SIGNAL(declareRowDNF(int)), SLOT(onDeclareRowDNF(int))},
                 {SIGNAL(declareRowAnnul(int, bool)), SLOT(onDeclareRowAnnul(int, bool))},
                 {SIGNAL(annullLastEvent(int)), SLOT(onAnnullLastEvent(int))},
                 {SIGNAL(recoverLastAnnulledEvent(int)), SLOT(onRecoverLastAnnulledEvent(int))},
                 {SIGNAL(declareDNS(int, int)), SLOT(onDeclareDNS(int, int))},
                 {SIGNAL(declareRowDSQ(int)), SLOT(onDeclareRowDSQ(int))},
                 {SIGNAL(setCategory()), SLOT(onSetCategory())},
                 {SIGNAL(setDispBibNumber(QString)), SLOT(onSetDispBibNumber(QString))},
                 {SIGNAL(enableConfirmGauge()), SLOT(onEnableConfirmGauge())},
                 {SIGNAL(keyPressed(int, int)), SLOT(onKeyPressed(int, int))},
                 {SIGNAL(checkBibNumberFocus(int, QVariant)), SLOT(onBibNumberCheckFocus(int, QVariant))},
                 {SIGNAL(quitFromSettings()), SLOT(onQuitFromSettings())}};
    for (const auto &link : links) {
        const auto connection = connect(form, link.signal, this, link.slot, Qt::QueuedConnection);
        if (connection)
            m_connections << connection;
        else
            m_bindFailures << QString::fromLatin1(link.signal + 1);
    }
}

void FakeStopwatch::resetSetCurrentUiStatus()
{
    record(QStringLiteral("resetSetCurrentUiStatus"));
    setCurrentUiStatus(1);
}

bool FakeStopwatch::checkStartNumber(const QString &text, bool setIfReady)
{
    record(QStringLiteral("checkStartNumber(%1,%2)").arg(text, setIfReady ? QStringLiteral("true") : QStringLiteral("false")));
    return answer(QStringLiteral("checkStartNumber"), true);
}

bool FakeStopwatch::checkStopNumber(const QString &text, bool setIfReady)
{
    record(QStringLiteral("checkStopNumber(%1,%2)").arg(text, setIfReady ? QStringLiteral("true") : QStringLiteral("false")));
    return answer(QStringLiteral("checkStopNumber"), true);
}

bool FakeStopwatch::confirmStartNumberEvent()
{
    record(QStringLiteral("confirmStartNumberEvent"));
    return answer(QStringLiteral("confirmStartNumberEvent"), false);
}

bool FakeStopwatch::confirmStopNumberEvent()
{
    record(QStringLiteral("confirmStopNumberEvent"));
    return answer(QStringLiteral("confirmStopNumberEvent"), false);
}

void FakeStopwatch::addToDisplayboard(int bibNumber)
{
    record(QStringLiteral("addToDisplayboard(%1)").arg(bibNumber));
}

int FakeStopwatch::getRowIndex(int row)
{
    record(QStringLiteral("getRowIndex(%1)").arg(row));
    QMutexLocker locker(&m_mutex);
    return m_answers.value(QStringLiteral("getRowIndex"), -1).toInt();
}

void FakeStopwatch::onKeyPressed(int key, int modifiers)
{
    Q_UNUSED(modifiers)
    record(QStringLiteral("keyPressed(%1)").arg(key));
}

void FakeStopwatch::onBibNumberCheckFocus(int row, const QVariant &field)
{
    m_lastBibField = field.value<QObject *>();
    record(QStringLiteral("checkBibNumberFocus(%1)").arg(row));
}

QStringList FakeStopwatch::takeCalls()
{
    QMutexLocker locker(&m_mutex);
    QStringList calls;
    calls.swap(m_calls);
    return calls;
}

void FakeStopwatch::setAnswer(const QString &name, const QVariant &value)
{
    QMutexLocker locker(&m_mutex);
    m_answers.insert(name, value);
}

bool FakeStopwatch::answer(const QString &name, bool fallback) const
{
    QMutexLocker locker(&m_mutex);
    return m_answers.value(name, fallback).toBool();
}

void FakeStopwatch::record(const QString &call)
{
    QMutexLocker locker(&m_mutex);
    m_calls << call;
}

void FakeStopwatch::reset()
{
    {
        QMutexLocker locker(&m_mutex);
        m_calls.clear();
        m_answers.clear();
    }
    m_confirmTimeStart = 0;
    m_confirmTimeStop = 0;
    m_isStopAutoStore = true;
    Q_EMIT confirmTimeStartChanged();
    Q_EMIT confirmTimeStopChanged();
    Q_EMIT isStopAutoStoreChanged();
    m_isConfirmGaugeDisabled = false;
    m_currentUiStatus = 1;
    Q_EMIT currentUIStatusChanged();
}

void FakeStopwatch::setStatusFromWorker(int status)
{
    std::unique_ptr<QThread> thread(QThread::create([this, status]() { setCurrentUiStatus(status); }));
    thread->start();
    thread->wait();
}

void FakeStopwatch::emitFromWorker(const QVariantList &steps)
{
    std::unique_ptr<QThread> thread(QThread::create([this, steps]() {
        for (const QVariant &step : steps)
            emitStep(step.toList());
    }));
    thread->start();
    thread->wait();
}

void FakeStopwatch::emitStep(const QVariantList &step)
{
    if (step.isEmpty())
        return;
    const QString name = step.at(0).toString();
    const auto arg = [&step](int n) { return n < step.size() ? step.at(n) : QVariant(); };
    const auto num = [&arg](int n) { return arg(n).toInt(); };
    const auto text = [&arg](int n) { return arg(n).toString(); };
    if (name == QLatin1String("bibNumberChanged"))
        Q_EMIT bibNumberChanged(num(1), num(2));
    else if (name == QLatin1String("runChanged"))
        Q_EMIT runChanged(num(1), num(2));
    else if (name == QLatin1String("timeChanged"))
        Q_EMIT timeChanged(num(1), arg(2), text(3));
    else if (name == QLatin1String("dummyTimeChanged"))
        Q_EMIT dummyTimeChanged(arg(1), text(2));
    else if (name == QLatin1String("runningTimeChanged"))
        Q_EMIT runningTimeChanged(num(1), arg(2));
    else if (name == QLatin1String("lapDataChanged"))
        Q_EMIT lapDataChanged(num(1), num(2), num(3), arg(4), text(5));
    else if (name == QLatin1String("statusChanged"))
        Q_EMIT statusChanged(num(1), num(2));
    else if (name == QLatin1String("stopRankChanged"))
        Q_EMIT stopRankChanged(num(1), num(2), text(3));
    else if (name == QLatin1String("categoryChanged"))
        Q_EMIT categoryChanged(text(1));
    else if (name == QLatin1String("closing"))
        Q_EMIT closing();
    else if (name == QLatin1String("addRow"))
        Q_EMIT addRow(num(1));
    else if (name == QLatin1String("addRows"))
        Q_EMIT addRows(num(1));
    else if (name == QLatin1String("removeRow"))
        Q_EMIT removeRow(num(1));
    else if (name == QLatin1String("clearRows"))
        Q_EMIT clearRows();
    else if (name == QLatin1String("isEmptyRows"))
        Q_EMIT isEmptyRows(arg(1).toBool());
    else if (name == QLatin1String("startMemoryChanged"))
        Q_EMIT startMemoryChanged(text(1));
    else if (name == QLatin1String("stopMemoryChanged"))
        Q_EMIT stopMemoryChanged(text(1));
    else if (name == QLatin1String("timerStartGaugeChanged"))
        Q_EMIT timerStartGaugeChanged(num(1), num(2));
    else if (name == QLatin1String("timerStopGaugeChanged"))
        Q_EMIT timerStopGaugeChanged(num(1), num(2));
    else if (name == QLatin1String("numberDisplayboardChanged"))
        Q_EMIT numberDisplayboardChanged(text(1));
    else if (name == QLatin1String("gaugeDisplayboardChanged"))
        Q_EMIT gaugeDisplayboardChanged(num(1));
    else if (name == QLatin1String("currentUiStatus"))
        setCurrentUiStatus(num(1));
    else
        qWarning() << "FakeStopwatch: unknown signal" << name;
}
