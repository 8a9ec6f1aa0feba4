#include "raweventsbox.h"

#include "boxcall.h"
#include "messageresult.h"

#include <QDebug>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlContext>
#include <QQmlEngine>

namespace Vq::Kov3::UI {

namespace {

QMutex rawBoxScriptMutex;
RawEventsBox::Script &rawBoxScript()
{
    static RawEventsBox::Script script;
    return script;
}

// The dialog's model under its published name, looked up from the box's own
// context outwards; the all-lines model when the line has none of its own.
QObject *rawBoxModel(QObject *box, const QString &lineName, bool *allLines)
{
    const QString names[] = {QStringLiteral("LockedRawEventsModel") + lineName,
                             QStringLiteral("LockedRawEventsModelAll")};
    for (const QString &name : names) {
        for (QQmlContext *context = qmlContext(box); context; context = context->parentContext()) {
            if (QObject *model = context->contextProperty(name).value<QObject *>()) {
                *allLines = &name != &names[0];
                return model;
            }
        }
    }
    return nullptr;
}

} // namespace

RawEventsBox::RawEventsBox(QObject *parent)
    : QObject(parent)
    , m_result(std::make_shared<MessageResult>())
{
}

RawEventsBox::~RawEventsBox() = default;

void RawEventsBox::setScript(Script script)
{
    QMutexLocker locker(&rawBoxScriptMutex);
    rawBoxScript() = std::move(script);
}

int RawEventsBox::show(const QString &lineName, const QString &title, const QString &textF1, const QString &textF2,
                       const QString &textF3, const QString &textF4, const QString &textF5, int escKey)
{
    qDebug().noquote() << "RawEventsBox::show" << lineName << title;
    Script script;
    {
        QMutexLocker locker(&rawBoxScriptMutex);
        script = rawBoxScript();
    }
    if (script) {
        const Answer answer = script(lineName, title, {textF1, textF2, textF3, textF4, textF5}, escKey);
        m_result->setResult(answer.value, answer.index, answer.aux);
        return answer.value;
    }

    BoxCall::Request request;
    request.addFunction = "addRawEventsBox";
    request.resultSignal = SIGNAL(setResult(int, int, QVariant));
    request.resultSlot = SLOT(setResult(int, int, QVariant));
    request.open = [=](QObject *box) {
        bool allLines = false;
        QObject *model = rawBoxModel(box, lineName, &allLines);
        box->setProperty("eventsModel", QVariant::fromValue(model));
        // Only the all-lines dialog acts on the kind filter.
        box->setProperty("kindFilterShown", allLines);
        const bool queued = QMetaObject::invokeMethod(
            box, "setVisible", Qt::QueuedConnection, Q_ARG(QVariant, lineName), Q_ARG(QVariant, title),
            Q_ARG(QVariant, textF1), Q_ARG(QVariant, textF2), Q_ARG(QVariant, textF3), Q_ARG(QVariant, textF4),
            Q_ARG(QVariant, textF5), Q_ARG(QVariant, escKey));
        if (!queued)
            qDebug() << "setVisible RawEventsBox false";
        return queued;
    };
    if (BoxCall::run(&m_mainItem, request, m_result) == BoxCall::Outcome::NoBox)
        return escKey;
    return m_result->value();
}

} // namespace Vq::Kov3::UI
