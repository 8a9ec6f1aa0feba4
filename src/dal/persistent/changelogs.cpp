#include "changelogs.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(ChangeLogs, VQ_CHANGELOGS_MEMBERS)
}
