#pragma once

// A stand-in entity and its data-access object over the generic template, so
// the template is tested against a real race file.

#include "basedal_qxorm.h"
#include "softwares.h"

#include <QObject>
#include <QSharedPointer>
#include <QUuid>
#include <QVariant>

namespace fixture {
// Not the real Software entity: a class of that name here would clash with
// the entity layer's own at link time.
class StandInSoftware : public QObject
{
    Q_OBJECT
public:
    QVariant id;
    QString name;
    qint64 major = 0;
    qint64 minor = 0;
    qint64 revision = 0;
    qint64 build = 0;
};

using Vq::Kov3::Dal_QxORM::Softwares;
using Software = StandInSoftware;
using SoftwareList = QList<QSharedPointer<Software>>;

class SoftwaresDal : public Vq::Kov3::Dal_QxORM::BaseDal<Software, SoftwareList, QVariant, Softwares>
{
protected:
    std::shared_ptr<Softwares> toPersistent(QSharedPointer<Software> e) override
    {
        if (!e)
            return {};
        auto row = std::make_shared<Softwares>(e->id);
        row->setSoftwareName(e->name);
        row->setMajorVersion(e->major);
        row->setMinorVersion(e->minor);
        row->setRevisionVersion(e->revision);
        row->setBuildVersion(e->build);
        return row;
    }
    QSharedPointer<Software> toEntity(std::shared_ptr<Softwares> row) override
    {
        if (!row)
            return {};
        auto e = QSharedPointer<Software>::create();
        e->id = row->getidSoftware();
        e->name = row->getSoftwareName();
        e->major = row->getMajorVersion();
        e->minor = row->getMinorVersion();
        e->revision = row->getRevisionVersion();
        e->build = row->getBuildVersion();
        return e;
    }
    void applyDefaultOrder(qx::QxSqlQuery &query) override
    {
        query.orderAsc(QStringLiteral("Softwares.SoftwareName"), QStringLiteral("Softwares.MajorVersion"),
                       QStringLiteral("Softwares.MinorVersion"));
    }
};

inline QSharedPointer<Software> software(const QString &name, qint64 major = 1)
{
    auto e = QSharedPointer<Software>::create();
    e->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    e->name = name;
    e->major = major;
    return e;
}

} // namespace fixture
