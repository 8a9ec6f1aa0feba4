#include "serialscheduler.h"

namespace Vq::Kov3::UI {

SerialScheduler::SerialScheduler(QObject *parent)
    : ThreadWorker(parent)
{

}

} // namespace Vq::Kov3::UI
