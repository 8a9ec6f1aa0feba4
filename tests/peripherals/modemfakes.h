#pragma once

#include "modemreplysource.h"

#include <QByteArray>
#include <QList>

namespace Vq::Kov3::UI {

// A modem's answers as a list of lines: what a reply rule reads after the
// line it was given comes from the same list.
class ScriptedReplies : public ModemReplySource
{
public:
    QList<QByteArray> lines;
    QList<QByteArray> imported;
    QList<bool> forced;

    bool readLine(QByteArray &line, int) override
    {
        if (lines.isEmpty())
            return false;
        line = lines.takeFirst();
        return true;
    }
    // The final "OK" of an information reply is read with the rest.
    QByteArray drain() override
    {
        if (!lines.isEmpty() && lines.first() == "OK")
            return lines.takeFirst();
        return {};
    }
    void pause(int) override {}
    void importRecord(const QByteArray &record, bool force) override
    {
        imported << record;
        forced << force;
    }
};

} // namespace Vq::Kov3::UI
