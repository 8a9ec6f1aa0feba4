#include "events.h"
#include "nexttos.h"
#include "races.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(Events, VQ_EVENTS_MEMBERS)
}
