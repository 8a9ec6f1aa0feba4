#pragma once

#include "configurationslistmodel.h"

#include <QVariantList>

namespace Vq::Kov3::UI {

// The configurations of the open race database, as the shell sees them
// ("ConfigurationsModel"): the presets page asks it for one program's list.
class ConfigurationsListModelEx : public Biz::ConfigurationsListModel
{
    Q_OBJECT

public:
    explicit ConfigurationsListModelEx(QObject *parent = nullptr);
    ~ConfigurationsListModelEx() override;

    // The configurations of one program and edition in their row order, each
    // as {"idConfiguration", "ConfigurationName"}; the rows stay untouched.
    Q_INVOKABLE QVariantList listByProgram(const QString &idProgram, int versionType) const;
};

} // namespace Vq::Kov3::UI
