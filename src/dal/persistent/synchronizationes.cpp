#include "synchronizationes.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(Synchronizationes, VQ_SYNCHRONIZATIONES_MEMBERS)
}
