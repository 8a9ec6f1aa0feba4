// The app-link handler without the application and its race: the fuzz
// target hands it a stand-in race and collects what it writes.
#include "handleprotobufbtthread.h"

namespace Vq::Kov3::UI {

HandleProtobufBTThread::HandleProtobufBTThread(QObject *parent)
    : ThreadWorker(parent)
{
}

void HandleProtobufBTThread::connectApplication()
{
}

void HandleProtobufBTThread::onRaceIsOpen()
{
}

void HandleProtobufBTThread::releaseThreadConnection()
{
}

bool HandleProtobufBTThread::isApplicationClosing()
{
    return false;
}

QString HandleProtobufBTThread::deviceSerialNumber()
{
    return QString();
}

} // namespace Vq::Kov3::UI
