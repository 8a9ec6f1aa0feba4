#include "raweventsbox.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

namespace Vq::Kov3::UI {

namespace {

QMutex rawBoxScriptMutex;
RawEventsBox::Script &rawBoxScript()
{
    static RawEventsBox::Script script;
    return script;
}

} // namespace

RawEventsBox::RawEventsBox(QObject *parent)
    : QObject(parent)
{
}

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
    if (!script) {
        // No box can be shown: the dialog ends as if the operator quit.
        return escKey;
    }
    m_result = script(lineName, title, {textF1, textF2, textF3, textF4, textF5}, escKey);
    return m_result.value;
}

} // namespace Vq::Kov3::UI
