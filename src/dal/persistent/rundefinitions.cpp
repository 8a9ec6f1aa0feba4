#include "rundefinitions.h"
#include "races.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(RunDefinitions, VQ_RUNDEFINITIONS_MEMBERS)
}
