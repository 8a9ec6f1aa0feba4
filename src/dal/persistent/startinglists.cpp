#include "startinglists.h"
#include "athletes.h"
#include "races.h"
#include "startinglistrelays.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(StartingLists, VQ_STARTINGLISTS_MEMBERS)
}
