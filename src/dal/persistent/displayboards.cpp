#include "displayboards.h"
#include "races.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(Displayboards, VQ_DISPLAYBOARDS_MEMBERS)
}
