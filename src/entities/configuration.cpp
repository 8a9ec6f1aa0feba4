#include "configuration.h"

namespace Vq::Kov3::Entities {

Configuration::Configuration(QObject *parent)
    : BaseEntity(parent)
{
}

Configuration::Configuration(const QString &idConfiguration, QObject *parent)
    : BaseEntity(parent)
    , m_idConfiguration(idConfiguration)
{
}

Configuration::Configuration(const QVariant &idConfiguration, QObject *parent)
    : BaseEntity(parent)
    , m_idConfiguration(idConfiguration.toString())
{
}

Configuration::~Configuration() = default;

} // namespace Vq::Kov3::Entities
