#include "races.h"
#include "athletes.h"
#include "configurations.h"
#include "displayboards.h"
#include "dualtimeritems.h"
#include "events.h"
#include "groups.h"
#include "nexttos.h"
#include "points.h"
#include "rundefinitions.h"
#include "settings.h"
#include "startinglists.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(Races, VQ_RACES_MEMBERS)
}
