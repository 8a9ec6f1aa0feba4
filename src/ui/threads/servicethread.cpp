#include "servicethread.h"

namespace Vq::Kov3::UI {

ServiceThread::ServiceThread(QObject *parent)
    : ThreadWorker(parent)
{

}

} // namespace Vq::Kov3::UI
