#include "groups.h"
#include "groupbibs.h"
#include "races.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(Groups, VQ_GROUPS_MEMBERS)
}
