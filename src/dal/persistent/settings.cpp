#include "settings.h"
#include "races.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(Settings, VQ_SETTINGS_MEMBERS)
}
