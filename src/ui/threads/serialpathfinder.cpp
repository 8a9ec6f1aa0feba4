#include "serialpathfinder.h"

namespace Vq::Kov3::UI {

SerialPathFinder::SerialPathFinder(QObject *parent)
    : ThreadWorker(parent)
{

}

} // namespace Vq::Kov3::UI
