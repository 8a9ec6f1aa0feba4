#include "printer.h"

#include <QDebug>

namespace Vq::Kov3::UI {

Printer::Printer(QObject *parent)
    : QObject(parent)
{
}

void Printer::loadGlobalSettings()
{
    qDebug() << "Printer::loadGlobalSettings";
}

void Printer::printReferenceTimes()
{
}

void Printer::printReleaseVersion()
{
    qDebug() << "Printer::printReleaseVersion";
}

void Printer::resetToDefault()
{
    qDebug() << "Printer::resetToDefault";
}

} // namespace Vq::Kov3::UI
