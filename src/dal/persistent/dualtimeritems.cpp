#include "dualtimeritems.h"
#include "races.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(DualTimerItems, VQ_DUALTIMERITEMS_MEMBERS)
}
