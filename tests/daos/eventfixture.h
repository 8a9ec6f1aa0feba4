#pragma once

// A small race of tagged events (the tag travels in Extra) and helpers to
// store and name them.

#include "daofixture.h"
#include "event.h"
#include "eventflags.h"
#include "eventsdal_qxorm.h"

#include <QStringList>

namespace eventfixture {

using Vq::Kov3::Entities::Event;
namespace Flags = Vq::Kov3::Dal::EventFlags;

constexpr qint64 STOP = 65535;
constexpr qint64 AUX_CHANNEL = 65534;
constexpr qint64 MANUAL = 65525;
constexpr qint64 BIT32 = Q_INT64_C(0x100000000);

struct EventShape
{
    const char *tag;
    qint64 bib;
    qint64 run;
    qint64 channel;
    qint64 flag;
    boost::optional<qint64> ticks;
    boost::optional<qint64> aux;
    qint64 physical = 1;
};

inline QSharedPointer<Event> makeEvent(const QVariant &race, qint64 rowIndex, const EventShape &shape)
{
    auto event = QSharedPointer<Event>::create(QVariant(daofixture::newId()));
    event->setIdRace(daofixture::raceRef(race));
    event->setRowIndex(rowIndex);
    event->setBibNumber(shape.bib);
    event->setRun(shape.run);
    event->setLogicalChannel(shape.channel);
    event->setPhysicalChannel(shape.physical);
    event->setFlag(shape.flag);
    event->setTicks(shape.ticks);
    event->setAux(shape.aux);
    event->setExtra(QString::fromLatin1(shape.tag));
    return event;
}

// Stores the events with RowIndex 1, 2, 3 ... in list order.
inline void addEvents(const QVariant &race, const QVector<EventShape> &specs)
{
    Vq::Kov3::Dal_QxORM::EventsDal dao;
    qint64 rowIndex = 0;
    for (const EventShape &shape : specs)
        dao.add(makeEvent(race, ++rowIndex, shape));
}

inline QStringList tags(const QList<QSharedPointer<Event>> &events)
{
    QStringList out;
    for (const auto &e : events)
        out << (e ? e->getExtra().value_or(QStringLiteral("?")) : QStringLiteral("null"));
    return out;
}

// The main race: two runs, starts, laps, stops, a skipped stop (still on
// course), annulled and not-started (NP) starts, events without bib and on
// special channels, forerunners and a flag with a bit above 31.
inline const QVector<EventShape> &mainRace()
{
    static const QVector<EventShape> specs{
        {"s5", 5, 1, 0, 0, 1000, 1},
        {"s6", 6, 1, 0, 0, 1100, 2},
        {"s7", 7, 1, 0, Flags::ANN_FLAG, 1200, {}},
        {"s12", 12, 1, 0, 0, 1300, {}},
        {"l5", 5, 1, 1, 0, 2000, {}},
        {"l6", 6, 1, 1, 0, 2100, {}},
        {"e5", 5, 1, STOP, 0, 3000, {}, 2},
        {"e6", 6, 1, STOP, Flags::SKIP_FLAG, 3100, {}, 2},
        {"e12", 12, 1, STOP, Flags::NP_FLAG, 3300, {}, 2},
        {"x8", 8, 1, 0, Flags::NP_FLAG, {}, {}},
        {"a0", 0, 1, AUX_CHANNEL, 0, 500, {}},
        {"m9", 9, 1, MANUAL, 0, 600, {}},
        {"z0", 0, 1, 0, 0, 400, {}},
        {"s5b", 5, 2, 0, 0, 5000, 7},
        {"f9", 9, 2, 0, Flags::FORERUNNER_FLAG, 4900, {}},
        {"ff9", 9, 2, STOP, Flags::FORERUNNER_FLAG, 6000, {}, 2},
        {"fr11", 11, 2, 0, Flags::FORERUNNER_FLAG, 5200, {}},
        {"d6", 6, 2, 0, Flags::ANN_FLAG | Flags::START_BIT_FLAG, 5100, {}},
        {"hi", 10, 2, 3, BIT32, 5500, {}},
    };
    return specs;
}

} // namespace eventfixture
