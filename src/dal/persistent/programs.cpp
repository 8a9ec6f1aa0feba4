#include "programs.h"
#include "configurations.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(Programs, VQ_PROGRAMS_MEMBERS)
}
