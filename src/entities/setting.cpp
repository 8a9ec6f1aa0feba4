#include "setting.h"

namespace Vq::Kov3::Entities {

Setting::Setting(QObject *parent)
    : BaseEntity(parent)
{
}

Setting::Setting(const QVariant &idSetting, QObject *parent)
    : BaseEntity(parent)
    , m_idSetting(idSetting)
{
}

Setting::~Setting() = default;

} // namespace Vq::Kov3::Entities
