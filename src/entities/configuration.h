#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

class Program;
class Race;

// A row of Configurations: a configuration of a timing program, keyed by its code ("ST_AS").
class Configuration : public BaseEntity
{
    Q_OBJECT
    Q_MOC_INCLUDE("program.h")
    Q_MOC_INCLUDE("race.h")
    VQ_KEY(QString, idConfiguration, IdConfiguration)
    VQ_COLUMN(qlonglong, RowIndex, RowIndex)
    VQ_COLUMN(QString, ConfigurationName, ConfigurationName)
    VQ_COLUMN(qlonglong, VersionType, VersionType)
    VQ_RELATION(Program, idProgram, IdProgram)
    VQ_CHILDREN(Race, Races)

public:
    explicit Configuration(QObject *parent = nullptr);
    explicit Configuration(const QString &idConfiguration, QObject *parent = nullptr);
    // The key is the variant's value as text.
    explicit Configuration(const QVariant &idConfiguration, QObject *parent = nullptr);
    ~Configuration() override;
};

} // namespace Vq::Kov3::Entities
