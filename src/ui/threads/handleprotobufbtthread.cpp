#include "handleprotobufbtthread.h"

namespace Vq::Kov3::UI {

HandleProtobufBTThread::HandleProtobufBTThread(QObject *parent)
    : ThreadWorker(parent)
{

}

} // namespace Vq::Kov3::UI
