#include "points.h"
#include "races.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(Points, VQ_POINTS_MEMBERS)
}
