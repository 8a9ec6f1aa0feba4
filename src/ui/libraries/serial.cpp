#include "serial.h"

#include <QDebug>

namespace Vq::Kov3::UI {

Serial::Serial(QObject *parent)
    : QObject(parent)
{
}

void Serial::loadGlobalSettings()
{
    qDebug() << "Serial::loadGlobalSettings";
}

void Serial::resetToDefault()
{
    qDebug() << "Serial::resetToDefault";
}

} // namespace Vq::Kov3::UI

namespace Vq::Kov3::UI {

void Serial::applyRaceParameters()
{
}

} // namespace Vq::Kov3::UI
