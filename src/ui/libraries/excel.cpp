#include "excel.h"

namespace Vq::Kov3::UI {

Excel::Excel(QObject *parent)
    : QObject(parent)
{
}

} // namespace Vq::Kov3::UI
