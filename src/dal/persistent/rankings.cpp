#include "rankings.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(Rankings, VQ_RANKINGS_MEMBERS)
}
