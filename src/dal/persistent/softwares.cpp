#include "softwares.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(Softwares, VQ_SOFTWARES_MEMBERS)
}
