#include "basedal_qxorm_orvix.h"

#include "softwares.h"

namespace Vq::Kov3::Dal_QxORM {

// Referencing every class here keeps its registration and factory entry in
// the program even when no other code of it uses the class.
int persistentClassCount()
{
    const Softwares softwares;
    Q_UNUSED(softwares)
    return int(qx::factoryKeys().size());
}

} // namespace Vq::Kov3::Dal_QxORM
