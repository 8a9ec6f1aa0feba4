#include "historicalevents.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(HistoricalEvents, VQ_HISTORICALEVENTS_MEMBERS)
}
