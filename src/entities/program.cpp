#include "program.h"

namespace Vq::Kov3::Entities {

Program::Program(QObject *parent)
    : BaseEntity(parent)
{
}

Program::Program(const QString &idProgram, QObject *parent)
    : BaseEntity(parent)
    , m_idProgram(idProgram)
{
}

Program::Program(const QVariant &idProgram, QObject *parent)
    : BaseEntity(parent)
    , m_idProgram(idProgram.toString())
{
}

Program::~Program() = default;

} // namespace Vq::Kov3::Entities
