#include "logs.h"

namespace Vq::Kov3::Dal_QxORM {
VQ_PERSISTENT_IMPL(Logs, VQ_LOGS_MEMBERS)
}
