// 10,000 inserts in one transaction: through the generic data access versus
// bare prepared QSqlQuery inserts, in the same run. Prints both and the ratio.
#include "basedal_qxorm_orvix.h"
#include "dbsession.h"
#include "softwarefixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace fixture;

namespace {
constexpr int s_rows = 10000;
constexpr int s_rounds = 7;

void clearTable()
{
    QSqlDatabase db = qx::QxSqlDatabase::getDatabase();
    QSqlQuery(db).exec(QStringLiteral("DELETE FROM Softwares"));
}

qint64 throughDal(const SoftwareList &items)
{
    SoftwaresDal dal;
    QElapsedTimer timer;
    timer.start();
    Vq::Kov3::Dal_QxORM::DbSession session;
    for (const auto &e : items)
        dal.add(e);
    session.commit();
    return timer.nsecsElapsed();
}

qint64 bare(const SoftwareList &items)
{
    QElapsedTimer timer;
    timer.start();
    QSqlDatabase db = qx::QxSqlDatabase::getDatabase();
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO Softwares (idSoftware, SoftwareName, MajorVersion, MinorVersion, "
                             "RevisionVersion, BuildVersion) VALUES (:idSoftware, :SoftwareName, :MajorVersion, "
                             ":MinorVersion, :RevisionVersion, :BuildVersion)"));
    for (const auto &e : items) {
        q.bindValue(0, e->id);
        q.bindValue(1, e->name);
        q.bindValue(2, e->major);
        q.bindValue(3, e->minor);
        q.bindValue(4, e->revision);
        q.bindValue(5, e->build);
        q.exec();
    }
    db.commit();
    return timer.nsecsElapsed();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    app.setProperty("DATABASE_NAME", dir.filePath(QStringLiteral("bench.qvb")));
    Vq::Kov3::Dal_QxORM::openPool();
    SoftwareList items;
    for (int i = 0; i < s_rows; ++i)
        items << software(QStringLiteral("name %1").arg(i), i);

    QVector<qint64> dal;
    QVector<qint64> plain;
    for (int round = 0; round < s_rounds; ++round) {
        clearTable();
        dal << throughDal(items);
        clearTable();
        plain << bare(items);
    }
    std::sort(dal.begin(), dal.end());
    std::sort(plain.begin(), plain.end());
    const double d = dal.at(s_rounds / 2) / 1e6;
    const double p = plain.at(s_rounds / 2) / 1e6;
    std::printf("%d inserts, median of %d rounds\n  generic data access: %.1f ms\n  bare QSqlQuery:      %.1f ms\n"
                "  ratio: %.2f\n", s_rows, s_rounds, d, p, d / p);
    Vq::Kov3::Dal_QxORM::closePool();
    return 0;
}
