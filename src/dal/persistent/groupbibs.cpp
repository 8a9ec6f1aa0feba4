#include "groupbibs.h"
#include "groups.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(GroupBibs, VQ_GROUPBIBS_MEMBERS)
}
