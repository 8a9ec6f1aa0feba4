#include "printer.h"

#include "application.h"
#include "systemhw.h"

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

void Printer::printEventLine(const QSharedPointer<Entities::Event> &event, const boost::optional<int> &printMode,
                             int options, bool force)
{
    Q_UNUSED(options)
    Q_UNUSED(force)
    if (event)
        qDebug() << "Printer::printEventLine mode" << printMode.value_or(-1);
}

void Printer::printText(int mode, int attribute, const QString &text, bool isUseUtf8, bool forcePrintout)
{
    Q_UNUSED(mode)
    Q_UNUSED(attribute)
    Q_UNUSED(isUseUtf8)
    Q_UNUSED(forcePrintout)
    // A printout on a flat battery would stop half way.
    if (application && application->systemHw() && application->systemHw()->isBatteryTooLow())
        return;
    printedTexts.append(text);
}

void Printer::printLineFeed(int numberOfLines)
{
    for (int i = 0; i < numberOfLines; ++i)
        printedTexts.append(QStringLiteral("\n"));
}

} // namespace Vq::Kov3::UI
