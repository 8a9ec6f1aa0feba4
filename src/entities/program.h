#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

class Configuration;

// A row of Programs: a timing program, keyed by its program code ("ST", "BK").
class Program : public BaseEntity
{
    Q_OBJECT
    Q_MOC_INCLUDE("configuration.h")
    VQ_KEY(QString, idProgram, IdProgram)
    VQ_OPTIONAL(qlonglong, RowIndex, RowIndex)
    VQ_COLUMN(QString, ProgramName, ProgramName)
    VQ_CHILDREN(Configuration, Configurations)

public:
    explicit Program(QObject *parent = nullptr);
    explicit Program(const QString &idProgram, QObject *parent = nullptr);
    // The key is the variant's value as text.
    explicit Program(const QVariant &idProgram, QObject *parent = nullptr);
    ~Program() override;
};

} // namespace Vq::Kov3::Entities
