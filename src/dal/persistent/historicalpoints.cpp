#include "historicalpoints.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(HistoricalPoints, VQ_HISTORICALPOINTS_MEMBERS)
}
