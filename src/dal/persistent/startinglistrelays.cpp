#include "startinglistrelays.h"
#include "athletes.h"
#include "startinglists.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(StartingListRelays, VQ_STARTINGLISTRELAYS_MEMBERS)
}
