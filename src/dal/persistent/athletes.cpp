#include "athletes.h"
#include "races.h"
#include "startinglistrelays.h"
#include "startinglists.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(Athletes, VQ_ATHLETES_MEMBERS)
}
