#pragma once

#include "eventchange.h"
#include "mailbox.h"
#include "vqexception.h"

#include <QDebug>
#include <QJsonArray>
#include <QMap>
#include <QStringList>
#include <QJsonValue>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QThread>
#include <QTime>
#include <QVariant>

#include <boost/optional.hpp>

#include <atomic>
#include <memory>

class QQuickWindow;

namespace google::protobuf {
class Message;
}
namespace protoKov3 {
class Envelope;
}

namespace Vq::Kov3::UI {

// The shared helper class: static functions only; QML creates it to reach them.
class Utils : public QObject
{
    Q_OBJECT

public:
    explicit Utils(QObject *parent = nullptr);

    // Threads, mailboxes and waits

    // Sleeps and serves the calling thread's events: once after mSec when every is 0,
    // else mSec / every rounds (at least one) of a sleep of every ms and one pass.
    Q_INVOKABLE static void processEvents(unsigned mSec = 50, unsigned every = 0);
    static void execEventLoop(QEventLoop &loop, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    // Whether the calling thread is currently inside a local event loop of ours.
    static bool isInLocalEventLoop();
    static bool isApplicationThread();
    // Names the calling thread for the log and, except the GUI thread, for the system.
    static void setCurrentThreadName(const QString &name);

    // The application's six mailboxes (index 0 to 5).
    static void postMailbox(int mailbox, int command, const QVariant &value1 = QVariant(),
                            const QVariant &value2 = QVariant());
    static boost::optional<MailboxCommand> takeMailbox(int mailbox, int timeoutMs);
    static boost::optional<MailboxCommand> takeMailboxBlocking(int mailbox, int timeoutMs);
    static bool findMailbox(int mailbox, int command, QVariant &value1, QVariant &value2, bool remove);

    // The application's 26 semaphores.
    static void signalSemaphore(SignalSema sema);
    static bool waitSemaphore(SignalSema sema, int timeoutMs);
    static bool semaphoreCount(SignalSema sema);

    // The printable name of a physical channel (empty when it has none).
    Q_INVOKABLE static QString getPhysicalChannelString(int physicalChannel);

    // How long stopThread waits: 100 steps of a 100 ms wait each.
    static constexpr int StopThreadWaits = 100;

    // Stops a worker that lives in a thread of its own and releases it and its
    // thread; clears the owner's pointer. A worker that does not end within
    // maxWaits waits is never deleted while it runs: both objects go once the
    // thread finishes.
    template<typename T>
    static void stopThread(T **worker, bool emitQuit, const boost::optional<SignalSema> &semaphore,
                           bool processEvents, int maxWaits = StopThreadWaits);

    // Tells the worker of the running program that an event changed outside it.
    static void notifyEventChanged(const EventChange *event, bool keepBoardResults, bool notifyOtherPrograms);
    // End of threads, mailboxes and waits

    // ---- JSON envelope ----
    // {"Data":[...],"Header":{"ID":...,"Section":...,"Type":...}}, compact; a
    // null id asks for a new UUID. Framed: between TAB and STX.
    static QString createJsonData(const QString &type, const QString &section, const QString &id,
                                  const QJsonArray &data, bool framed);
    // True when the text is an envelope whose header has a "Type". data is
    // filled as soon as the envelope has a "Data" member.
    static bool parseJsonData(const QString &json, QString &type, QString &section, QString &id, QJsonArray &data);
    static bool isJsonValuePresent(const QJsonValue &value);

    // ---- App-link frames ----
    // The largest COBS block a frame may declare; longer frames are dropped.
    static constexpr int MaximumFrameLength = 1 << 20;

    // A zero byte, the block length as "%08X" and the COBS-encoded envelope.
    // Takes over an Ack, Response, Events, Request or Synchronizationes.
    static QByteArray createProtobufData(int msgId, google::protobuf::Message *message);
    // Reads the bytes that follow a frame's zero byte. False while the frame is
    // incomplete; true once it is dealt with, ok telling whether envelope and
    // msgId hold a good message or the frame is to be dropped.
    static bool parseProtobufData(const QByteArray &frame, int &length, bool &ok, int &msgId,
                                  protoKov3::Envelope &envelope);

    // ---- Numbers ----
    // Rounds to nPlaces decimals, halves away from zero.
    Q_INVOKABLE static double round(double dbVal, int nPlaces = 0);
    // The penalty rounded to the open race's penalty precision.
    Q_INVOKABLE static double roundPenalty(double penalty);
    static bool isEqual(double a, double b);
    static bool isEqual(const boost::optional<double> &a, const boost::optional<double> &b);
    // round(seconds x 50000); 0 when empty.
    static qint64 secondsToTicks(const boost::optional<double> &seconds);
    static qint64 secondsToTicksAbs(const boost::optional<double> &seconds);
    // The time precision that matches the open race's penalty precision.
    Q_INVOKABLE static int getPenaltyPrecision();

    // ---- Labels and names ----
    Q_INVOKABLE static QString getConfigurationName(const QString &idConfiguration);
    Q_INVOKABLE static QString getProgramName(const QString &idProgram);
    Q_INVOKABLE static QString getLogicalChannelString(uint logicalChannel, qint64 flag = 0,
                                                       const QVariant &bibNumber = QVariant());
    Q_INVOKABLE static QString getLogicalChannelForOrbeloForm(uint logicalChannel);
    Q_INVOKABLE static QString getShortLogicalChannelString(uint logicalChannel, qint64 flag = 0,
                                                            const QVariant &bibNumber = QVariant());
    static QString translateTimeAbbreviation(const QString &abbreviation);
    // Fits a name (or the word for a forerunner) into a printer column of width characters.
    static int getForerunnerString(const QString &name, QString &text, int width, bool forerunner);
    Q_INVOKABLE static void bibNumberNotFound(uint bibNumber);
    static int logicalChannelFromByte(int code);
    static void setDefaultPhysic2Logic(QMap<int, int> *physic2Logic);
    Q_INVOKABLE static void copyOrbenoLogicalChannelToOrbeloRadio();

    // ---- Messages ----
    Q_INVOKABLE static void showInfoMessage(const QString &text, int time = 3000,
                                            const QString &color = QStringLiteral("#007743"));

    // ---- Files and folders ----
    Q_INVOKABLE static bool fileExists(const QString &fileName);
    Q_INVOKABLE static bool dirExists(const QString &dirName);
    Q_INVOKABLE static bool existsDir(const QString &dirName);
    Q_INVOKABLE static bool makeDir(const QString &dirName);
    Q_INVOKABLE static bool deleteFile(const QString &fileName);
    Q_INVOKABLE static bool deleteDir(const QString &dirName);
    // Copies on a pool thread while the caller keeps serving its events.
    // Refuses to copy a file onto itself, under whatever spelling.
    Q_INVOKABLE static bool copyFile(const QString &sourceFileName, const QString &destFileName);

    // ---- Network address notation ----
    Q_INVOKABLE static QString maskConvertFromIPAddress(const QString &address);
    Q_INVOKABLE static QString ipAddressConvertFromMask(const QString &address);
    Q_INVOKABLE static int netmaskToPrefixLength(const QString &netmask);
    Q_INVOKABLE static QString prefixLengthToNetmask(int prefixLength);
    Q_INVOKABLE static int netmaskToPrefixLength6(const QString &netmask);
    Q_INVOKABLE static QString prefixLengthToNetmask6(int prefixLength);

    // ---- Version, snapshots, diagnostics ----
    Q_INVOKABLE static QString getVersionNumber(bool addVersionInfo = false);
    // One file with a layer per language, a frame per layer, and a version ribbon.
    Q_INVOKABLE static void saveLayeredSvg(const QStringList &framePaths, const QStringList &languages,
                                           const QString &title, const QStringList &breadcrumb,
                                           const QString &outputPath);
    Q_INVOKABLE static bool grabWindow(QQuickWindow *win, const QString &path);
    Q_INVOKABLE static void getStackTrace();
    static void printActiveFocusItem();

private:
    // Deletes a worker and its thread once the thread has finished, whenever that is.
    static void releaseWhenFinished(QObject *worker, QThread *thread);
    static void logStopStep(const char *text, const QString &threadName);
};

template<typename T>
void Utils::stopThread(T **worker, bool emitQuit, const boost::optional<SignalSema> &semaphore, bool processEvents,
                       int maxWaits)
{
    try {
        if (!worker || !*worker)
            return;
        QThread *thread = (*worker)->thread();
        if (!thread || thread->isFinished()) {
            delete *worker;
            delete thread;
            *worker = nullptr;
            return;
        }
        const QString threadName = thread->objectName();
        qDebug().noquote() << QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral(": ")
                + QStringLiteral("Stop thread ") + threadName + QStringLiteral(" id ")
                + QString::number(quintptr(QThread::currentThreadId()));
        if (emitQuit) {
            Q_EMIT(*worker)->quit();
            logStopStep("emit (*worker)->quit() ", threadName);
        }
        if (semaphore)
            signalSemaphore(*semaphore);

        int i = 0;
        bool finished = false;
        for (;;) {
            finished = thread->wait(100);
            if (finished || i >= maxWaits)
                break;
            if (processEvents)
                Utils::processEvents(50, 0);
            ++i;
            if (i % 10 == 0 && i < maxWaits) {
                Q_EMIT(*worker)->quit();
                qDebug().noquote() << QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))
                        + QStringLiteral(": ") + QString::number(i / 10) + QStringLiteral(" sec thread->wait ")
                        + threadName;
            }
        }
        if (finished) {
            delete *worker;
            if (emitQuit)
                delete thread;
            else
                thread->deleteLater();
        } else {
            qCritical().noquote() << QStringLiteral("Thread %1 did not stop in time; released once it ends")
                                         .arg(threadName);
            releaseWhenFinished(*worker, thread);
        }
        *worker = nullptr;
    } catch (std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Utils::stopThread", __FILE__, __LINE__);
    }
}

} // namespace Vq::Kov3::UI
