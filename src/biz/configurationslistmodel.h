#pragma once

#include "basemodel.h"
#include "configuration.h"
#include "configurationsbiz.h"
#include "program.h"

namespace Vq::Kov3::Biz {

// The configurations of the open race database.
class ConfigurationsListModel
    : public BaseListModel<Entities::Configuration, QList<QSharedPointer<Entities::Configuration>>, QString,
                           Dal::ConfigurationsDal, ConfigurationsBiz>
{
    Q_OBJECT

public:
    using Base = BaseListModel<Entities::Configuration, QList<QSharedPointer<Entities::Configuration>>, QString,
                               Dal::ConfigurationsDal, ConfigurationsBiz>;

    explicit ConfigurationsListModel(QObject *parent = nullptr, Loader loader = Loader(), bool refreshNow = true);
    ~ConfigurationsListModel() override;

    VQ_LIST_MODEL_INVOKABLES(Entities::Configuration, QString)

protected:
    const Columns &columns() const override;
};

} // namespace Vq::Kov3::Biz
