#include "configurations.h"
#include "programs.h"
#include "races.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(Configurations, VQ_CONFIGURATIONS_MEMBERS)
}
