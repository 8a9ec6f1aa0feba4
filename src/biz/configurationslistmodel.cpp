#include "configurationslistmodel.h"

namespace Vq::Kov3::Biz {

using Entities::Configuration;

ConfigurationsListModel::ConfigurationsListModel(QObject *parent, Loader loader, bool refreshNow)
    : Base(parent, std::move(loader), refreshNow)
{
}

ConfigurationsListModel::~ConfigurationsListModel() = default;

const ConfigurationsListModel::Columns &ConfigurationsListModel::columns() const
{
    static const Columns table{
        VQ_MODEL_ID(Configuration, idConfiguration, IdConfiguration),
        VQ_MODEL_COLUMN(Configuration, RowIndex, RowIndex),
        VQ_MODEL_COLUMN(Configuration, ConfigurationName, ConfigurationName),
        VQ_MODEL_COLUMN(Configuration, VersionType, VersionType),
        VQ_MODEL_COLUMN(Configuration, idProgram, IdProgram),
    };
    return table;
}

} // namespace Vq::Kov3::Biz
