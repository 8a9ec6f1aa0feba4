#include "kovnetframes.h"

#include "eventrecords.h"
#include "exchangerecords.h"
#include "utils.h"
#include "vqexception.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>

namespace Vq::Kov3::UI {

using Exceptions::VqException;

KovNetFrameReader::KovNetFrameReader(qsizetype maxFrameBytes)
    : m_maxFrameBytes(maxFrameBytes)
{
}

QList<QByteArray> KovNetFrameReader::append(const QByteArray &bytes)
{
    QList<QByteArray> frames;
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    qsizetype stray = 0;
    while (p < end) {
        // Everything up to the next TAB or STX belongs to the same state.
        const char *mark = std::find_if(p, end, [](char c) { return c == Tab || c == Stx; });
        const qsizetype run = mark - p;
        if (run > 0) {
            if (m_inside && !m_skipping) {
                if (m_frame.size() + run > m_maxFrameBytes) {
                    qWarning().noquote() << QStringLiteral("Mirroring link: a frame over %1 bytes was dropped")
                                                .arg(m_maxFrameBytes);
                    m_frame.clear();
                    m_frame.squeeze();
                    m_skipping = true;
                    ++m_droppedFrames;
                } else {
                    m_frame.append(p, run);
                }
            } else if (!m_inside) {
                stray += run;
            }
        }
        if (mark == end)
            break;
        if (*mark == Tab) {
            if (m_inside && !m_skipping && !m_frame.isEmpty()) {
                qWarning().noquote() << QStringLiteral("Mirroring link: an unfinished frame of %1 bytes was dropped")
                                            .arg(m_frame.size());
                ++m_droppedFrames;
            }
            m_frame.clear();
            m_inside = true;
            m_skipping = false;
        } else { // STX
            if (m_inside && !m_skipping)
                frames.append(m_frame);
            else if (!m_inside)
                ++stray;
            m_frame.clear();
            m_inside = false;
            m_skipping = false;
        }
        p = mark + 1;
    }
    if (stray > 0) {
        m_strayBytes += stray;
        qWarning().noquote() << QStringLiteral("Mirroring link: %1 bytes outside a frame were dropped").arg(stray);
    }
    return frames;
}

void KovNetFrameReader::reset()
{
    m_frame.clear();
    m_inside = false;
    m_skipping = false;
}

namespace KovNetMessages {

namespace {

const QString NetKindEvents = QStringLiteral("Events");
const QString NetKindAthletes = QStringLiteral("Athletes");
const QString NetKindStartingLists = QStringLiteral("StartingLists");
const QString NetKindGroups = QStringLiteral("Groups");
const QString NetKindGroupBibs = QStringLiteral("GroupBibs");
const QString NetKindRunDefinitions = QStringLiteral("RunDefinitions");
const QString NetKindDisplayboards = QStringLiteral("Displayboards");
const QString NetKindCommands = QStringLiteral("Commands");

void netCheckObjects(const QJsonArray &data, const QString &type)
{
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (!data.at(i).isObject())
            throw VqException(QStringLiteral("%1: element %2 is not an object").arg(type).arg(i));
    }
}

} // namespace

bool read(const QByteArray &frame, KovNetMessage &message, QString &error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(frame, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("not JSON (%1 at %2)").arg(parseError.errorString()).arg(parseError.offset);
        return false;
    }
    if (!document.isObject()) {
        error = QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject root = document.object();
    const QJsonValue header = root.value(QStringLiteral("Header"));
    const QJsonValue data = root.value(QStringLiteral("Data"));
    if (!header.isObject()) {
        error = QStringLiteral("no \"Header\" object");
        return false;
    }
    if (!data.isArray()) {
        error = QStringLiteral("no \"Data\" array");
        return false;
    }
    const QJsonObject head = header.toObject();
    const QJsonValue type = head.value(QStringLiteral("Type"));
    const QJsonValue id = head.value(QStringLiteral("ID"));
    const QJsonValue section = head.value(QStringLiteral("Section"));
    if (!type.isString() || type.toString().isEmpty()) {
        error = QStringLiteral("no \"Type\" text");
        return false;
    }
    if (!id.isString() || id.toString().isEmpty() || id.toString().size() > MaxIdChars) {
        error = QStringLiteral("no \"ID\" text of at most %1 characters").arg(MaxIdChars);
        return false;
    }
    if (!section.isUndefined() && !section.isNull() && !section.isString()) {
        error = QStringLiteral("\"Section\" is not a text");
        return false;
    }
    message.type = type.toString();
    message.id = id.toString();
    message.section = section.toString();
    message.data = data.toArray();
    return true;
}

void check(const KovNetMessage &message)
{
    const QString &type = message.type;
    if (!isAppliedKind(type))
        return;
    Exchange::checkCount(message.data.size());
    if (type == NetKindEvents)
        Exchange::readEventsJson(message.data, true);
    else if (type == NetKindAthletes)
        Exchange::readAthletes(message.data);
    else if (type == NetKindStartingLists)
        Exchange::readStartingLists(message.data);
    else if (type == NetKindGroups)
        Exchange::readGroups(message.data);
    else if (type == NetKindGroupBibs)
        Exchange::readGroupBibs(message.data);
    else if (type == NetKindCommands) {
        if (message.section != QLatin1String("Settings") && message.section != QLatin1String("RaceSettings"))
            throw VqException(QStringLiteral("Commands: unknown section \"%1\"").arg(message.section.left(40)));
        netCheckObjects(message.data, type);
    } else {
        netCheckObjects(message.data, type);
    }
}

bool isAppliedKind(const QString &type)
{
    return type == NetKindEvents || type == NetKindAthletes || type == NetKindStartingLists || type == NetKindGroups
        || type == NetKindGroupBibs || type == NetKindRunDefinitions || type == NetKindDisplayboards
        || type == NetKindCommands;
}

QString acknowledgement(const QString &id)
{
    return Utils::createJsonData(QStringLiteral("ACK"), QString(QLatin1String("")), id, QJsonArray(), true);
}

} // namespace KovNetMessages

} // namespace Vq::Kov3::UI
