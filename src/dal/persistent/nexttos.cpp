#include "nexttos.h"
#include "events.h"
#include "races.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(NextTos, VQ_NEXTTOS_MEMBERS)
}
