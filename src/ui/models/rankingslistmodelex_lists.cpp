// Start lists of a following run built from the ranking: bib reversal and
// the pursuit (Gundersen) list.

#include "rankingslistmodelex.h"

#include "datetime.h"
#include "printer.h"
#include "runningrace.h"
#include "startinglist.h"
#include "startinglistsbiz.h"
#include "startinglistslistmodelex.h"
#include "vqexception.h"

#include <QUuid>

#include <cfloat>
#include <cmath>

namespace Vq::Kov3::UI {

using Entities::StartingList;

namespace {

constexpr qint64 ListTicksPerSecond = 50000;

bool listTies(const QSharedPointer<Entities::Ranking> &a, const QSharedPointer<Entities::Ranking> &b)
{
    return a->getNetTime() == b->getNetTime() && std::fabs(a->getPenalty() - b->getPenalty()) <= DBL_EPSILON;
}

// k widened over the rows that tie with row k - 1; never past the last row.
int listTieExtension(const QList<QSharedPointer<Entities::Ranking>> &rows, int k)
{
    if (k <= 0)
        return k;
    int j = 0;
    while (k + j < rows.size() && listTies(rows.at(k + j), rows.at(k - 1)))
        ++j;
    return k + j;
}

// A moment as ticks of local wall-clock time; the local date-time whose clock reads it.
QDateTime listLocalOfTicks(qint64 ticks)
{
    const QDateTime wall = QDateTime::fromMSecsSinceEpoch(ticks / 50, Qt::UTC);
    return QDateTime(wall.date(), wall.time(), Qt::LocalTime);
}

// Thrown when one entry could not be added, to tell it from the other failures.
struct ListAddFailed : std::runtime_error
{
    ListAddFailed(const char *what, qlonglong bib)
        : std::runtime_error(what)
        , bib(bib)
    {
    }
    qlonglong bib;
};

} // namespace

bool RankingsListModelEx::bibo(int toBeInverted, const QVariant &toBeInserted, int run, bool extract)
{
    try {
        const bool limited = toBeInserted.isValid() && !toBeInserted.isNull();
        if (limited && toBeInserted.toInt() == 0)
            return true;
        StartingListsListModelEx *lists = startingLists();
        if (!lists || !m_race)
            throw std::runtime_error("no starting list is open");
        const RankingList rows = m_rows;
        const int n = int(rows.size());
        int inverted = toBeInverted;
        if (inverted > n)
            inverted = n;
        else if (inverted > 0)
            inverted = listTieExtension(rows, inverted);
        int toInsert = limited ? toBeInserted.toInt() : 0;
        if (limited && toInsert < n)
            toInsert = listTieExtension(rows, toInsert);
        const int base = Biz::StartingListsBiz().getMaxRowIndexByRun(m_race->getIdRace(), run);
        int rowIndex = base;
        const auto addRow = [&](const RankingPtr &row) {
            auto entry = QSharedPointer<StartingList>::create(QUuid::createUuid().toString().mid(1, 36));
            entry->setIdRace(m_race->getRace());
            entry->setRun(qlonglong(run));
            entry->setRowIndex(qlonglong(++rowIndex));
            entry->setBibNumber(row->getBibNumber());
            try {
                if (!lists->add(entry))
                    throw std::runtime_error("the entry was refused");
            } catch (const std::exception &e) {
                throw ListAddFailed(e.what(), row->getBibNumber());
            }
            return limited && rowIndex - base >= toInsert;
        };
        for (int i = inverted - 1; i >= 0; --i) {
            if (addRow(rows.at(i)))
                return true;
        }
        if (!extract) {
            for (int i = inverted; i < n; ++i) {
                if (addRow(rows.at(i)))
                    return true;
            }
        }
        return true;
    } catch (const ListAddFailed &e) {
        VQ_REPORT_EXCEPTION(e);
        if (m_race && m_race->printer)
            m_race->printer->printText(0, 0, tr("Failed to add N.%1").arg(e.bib) + QStringLiteral("\r\n"));
        return false;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        if (m_race && m_race->printer)
            m_race->printer->printText(0, 0, QString::fromUtf8(e.what()) + QStringLiteral("\r\n"));
        return false;
    }
}

bool RankingsListModelEx::gundersenList(const QVariant &toBeInserted, int run, const QString &startBib,
                                        const QString &maxTime, const QString &startTime, const QString &startDate)
{
    try {
        const RankingList rows = m_rows;
        const int n = int(rows.size());
        if (n == 0)
            return true;
        StartingListsListModelEx *lists = startingLists();
        if (!lists || !m_race)
            throw std::runtime_error("no starting list is open");

        qint64 timeTicks = 0;
        qint64 dateTicks = 0;
        const bool hasStart = DateTime::stringToTimeWithPoint(startTime, timeTicks, false, QLatin1Char(':'),
                                                              QLatin1Char('.'))
            && DateTime::stringToDateWithPoint(startDate, dateTicks);
        const qint64 start = dateTicks + timeTicks;
        // A maximum that does not read as a time means no maximum.
        qint64 capTicks = 0;
        if (!maxTime.isEmpty()
            && !DateTime::stringToTimeWithPoint(maxTime, capTicks, false, QLatin1Char(':'), QLatin1Char('.')))
            capTicks = 0;

        const bool limited = toBeInserted.isValid() && !toBeInserted.isNull();
        int count = n;
        if (limited && toBeInserted.toInt() < n)
            count = listTieExtension(rows, toBeInserted.toInt());
        const int base = Biz::StartingListsBiz().getMaxRowIndexByRun(m_race->getIdRace(), run);
        int rowIndex = base;

        const auto wholeSeconds = [](qint64 ticks) {
            DateTime::roundTime(ticks, ListTicksPerSecond, 0);
            return ticks;
        };
        const qint64 leaderTicks = wholeSeconds(rows.at(0)->getNetTime());
        bool ok = false;
        qlonglong newBib = startBib.toLongLong(&ok);
        const bool newBibs = ok && newBib != 0;
        const qlonglong reference = newBibs ? newBib : rows.at(0)->getBibNumber();

        for (int index = 0; index < count; ++index) {
            const RankingPtr &row = rows.at(index);
            auto entry = QSharedPointer<StartingList>::create(QUuid::createUuid().toString().mid(1, 36));
            entry->setIdRace(m_race->getRace());
            entry->setRun(qlonglong(run));
            entry->setRowIndex(qlonglong(++rowIndex));
            entry->setReference(reference);
            if (newBibs) {
                entry->setAux(row->getBibNumber());
                entry->setBibNumber(newBib++);
            } else {
                entry->setBibNumber(row->getBibNumber());
            }
            if (index != 0) {
                qint64 gap = wholeSeconds(row->getNetTime()) - leaderTicks;
                if (capTicks != 0 && capTicks < gap)
                    gap = capTicks;
                entry->setGap(QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime)
                                  .addSecs(gap / ListTicksPerSecond));
            } else if (hasStart) {
                entry->setStartTime(listLocalOfTicks(start));
            }
            try {
                if (!lists->add(entry))
                    throw std::runtime_error("the entry was refused");
            } catch (const std::exception &e) {
                throw ListAddFailed(e.what(), entry->getBibNumber().value_or(0));
            }
            if (rowIndex - base >= count)
                return true;
        }
        return true;
    } catch (const ListAddFailed &e) {
        VQ_REPORT_EXCEPTION(e);
        if (m_race && m_race->printer)
            m_race->printer->printText(0, 0, tr("Failed to add N.%1").arg(e.bib) + QStringLiteral("\r\n"));
        return false;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        if (m_race && m_race->printer)
            m_race->printer->printText(0, 0, QString::fromUtf8(e.what()) + QStringLiteral("\r\n"));
        return false;
    }
}

} // namespace Vq::Kov3::UI
