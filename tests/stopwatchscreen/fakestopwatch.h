#pragma once

#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

// The stopwatch program object as the screen sees it: the same properties,
// invokables and signals. It records every call and every form signal its
// "worker" receives, answers as the test scripts it, and emits the program's
// signals from a thread of its own, as the program's threads do.
class FakeStopwatch : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int currentUiStatus READ currentUiStatus WRITE setCurrentUiStatus NOTIFY currentUIStatusChanged)
    Q_PROPERTY(qint64 confirmTimeStart MEMBER m_confirmTimeStart NOTIFY confirmTimeStartChanged)
    Q_PROPERTY(qint64 confirmTimeStop MEMBER m_confirmTimeStop NOTIFY confirmTimeStopChanged)
    Q_PROPERTY(bool isStopAutoStore MEMBER m_isStopAutoStore NOTIFY isStopAutoStoreChanged)
    Q_PROPERTY(bool isConfirmGaugeDisabled READ isConfirmGaugeDisabled WRITE setIsConfirmGaugeDisabled NOTIFY
                       isConfirmGaugeDisabledChanged)

public:
    using QObject::QObject;

    int currentUiStatus() const { return m_currentUiStatus; }
    void setCurrentUiStatus(int value);
    bool isConfirmGaugeDisabled() const { return m_isConfirmGaugeDisabled; }
    void setIsConfirmGaugeDisabled(bool value);

    Q_INVOKABLE void init(QObject *form);
    Q_INVOKABLE void refresh() { record(QStringLiteral("refresh")); }
    Q_INVOKABLE void resetSetCurrentUiStatus();
    Q_INVOKABLE bool checkStartNumber(const QString &text, bool setIfReady);
    Q_INVOKABLE bool checkStopNumber(const QString &text, bool setIfReady);
    Q_INVOKABLE bool confirmStartNumberEvent();
    Q_INVOKABLE bool confirmStopNumberEvent();
    Q_INVOKABLE void addToDisplayboard(int bibNumber);
    Q_INVOKABLE void checkEnableForerunner() { record(QStringLiteral("checkEnableForerunner")); }
    Q_INVOKABLE int getRowIndex(int row);
    Q_INVOKABLE void suspendThread() { record(QStringLiteral("suspendThread")); }
    Q_INVOKABLE void resumeThread() { record(QStringLiteral("resumeThread")); }

    // ---- For the tests ----

    // The calls and received form signals since the last take, in order.
    Q_INVOKABLE QStringList takeCalls();
    // The answer of an invokable: "checkStartNumber", "checkStopNumber",
    // "confirmStartNumberEvent", "confirmStopNumberEvent", "getRowIndex".
    Q_INVOKABLE void setAnswer(const QString &name, const QVariant &value);
    // Signatures of the form that init could not connect.
    Q_INVOKABLE QStringList bindFailures() const { return m_bindFailures; }
    // The field last handed over by checkBibNumberFocus.
    Q_INVOKABLE QObject *lastBibField() const { return m_lastBibField; }
    // Emits the program's signals from another thread, in the order given:
    // each step is [signal name, arguments...]. Returns once all are emitted.
    Q_INVOKABLE void emitFromWorker(const QVariantList &steps);
    // The status written from the program's thread, as the bib entry does.
    Q_INVOKABLE void setStatusFromWorker(int status);
    Q_INVOKABLE void reset();

public Q_SLOTS:
    void onDeclareRowDNF(int row) { record(QStringLiteral("declareRowDNF(%1)").arg(row)); }
    void onDeclareRowAnnul(int row, bool ask)
    {
        record(QStringLiteral("declareRowAnnul(%1,%2)").arg(row).arg(ask ? QStringLiteral("true") : QStringLiteral("false")));
    }
    void onAnnullLastEvent(int row) { record(QStringLiteral("annullLastEvent(%1)").arg(row)); }
    void onRecoverLastAnnulledEvent(int row) { record(QStringLiteral("recoverLastAnnulledEvent(%1)").arg(row)); }
    void onDeclareDNS(int bib, int run) { record(QStringLiteral("declareDNS(%1,%2)").arg(bib).arg(run)); }
    void onDeclareRowDSQ(int row) { record(QStringLiteral("declareRowDSQ(%1)").arg(row)); }
    void onSetCategory() { record(QStringLiteral("setCategory")); }
    void onSetDispBibNumber(const QString &text) { record(QStringLiteral("setDispBibNumber(%1)").arg(text)); }
    void onEnableConfirmGauge() { record(QStringLiteral("enableConfirmGauge")); }
    void onKeyPressed(int key, int modifiers);
    void onBibNumberCheckFocus(int row, const QVariant &field);
    void onQuitFromSettings() { record(QStringLiteral("quitFromSettings")); }

Q_SIGNALS:
    void bibNumberChanged(int index, int bibNumber);
    void runChanged(int index, int run);
    void timeChanged(int index, QVariant time, QString timeString);
    void dummyTimeChanged(QVariant time, QString timeString);
    void runningTimeChanged(int index, QVariant time);
    void lapDataChanged(int index, int logicalChannel, int flag, QVariant time, QString timeString);
    void statusChanged(int index, int status);
    void stopRankChanged(int index, int rank, QString gap);
    void categoryChanged(QString text);
    void currentUIStatusChanged();
    void closing();
    void addRow(int row);
    void addRows(int rowToAdd);
    void removeRow(int index);
    void clearRows();
    void isEmptyRows(bool isEmpty);
    void startMemoryChanged(QString text);
    void stopMemoryChanged(QString text);
    void timerStartGaugeChanged(int value, int maxValue);
    void timerStopGaugeChanged(int value, int maxValue);
    void numberDisplayboardChanged(QString text);
    void gaugeDisplayboardChanged(int value);
    void confirmTimeStartChanged();
    void confirmTimeStopChanged();
    void isStopAutoStoreChanged();
    void isConfirmGaugeDisabledChanged();

private:
    void record(const QString &call);
    void emitStep(const QVariantList &step);
    bool answer(const QString &name, bool fallback) const;

    mutable QMutex m_mutex;
    QStringList m_calls;
    QVariantMap m_answers;
    QStringList m_bindFailures;
    QPointer<QObject> m_lastBibField;
    QList<QMetaObject::Connection> m_connections;
    int m_currentUiStatus = 1;
    qint64 m_confirmTimeStart = 0;
    qint64 m_confirmTimeStop = 0;
    bool m_isStopAutoStore = true;
    bool m_isConfirmGaugeDisabled = false;
};
