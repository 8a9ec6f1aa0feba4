#include "clima.h"

#include <QDebug>

namespace Vq::Kov3::UI {

Clima::Clima(QObject *parent)
    : QObject(parent)
{
}

void Clima::loadSettings()
{
    qDebug() << "Clima::loadSettings";
}

void Clima::resetToDefault()
{
    qDebug() << "Clima::resetToDefault";
}

} // namespace Vq::Kov3::UI
