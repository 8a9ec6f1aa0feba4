#include "configurationslistmodelex.h"

namespace Vq::Kov3::UI {

ConfigurationsListModelEx::ConfigurationsListModelEx(QObject *parent)
    : Biz::ConfigurationsListModel(parent, Loader(), true)
{
}

ConfigurationsListModelEx::~ConfigurationsListModelEx() = default;

QVariantList ConfigurationsListModelEx::listByProgram(const QString &idProgram, int versionType) const
{
    // The service keeps no state, so a const model may use its own copy.
    const auto configurations = Biz::ConfigurationsBiz().listByProgram(idProgram, versionType);
    QVariantList result;
    result.reserve(configurations.size());
    for (const auto &configuration : configurations) {
        result.append(QVariantMap{{QStringLiteral("idConfiguration"), configuration->getIdConfiguration()},
                                  {QStringLiteral("ConfigurationName"), configuration->getConfigurationName()}});
    }
    return result;
}

} // namespace Vq::Kov3::UI
