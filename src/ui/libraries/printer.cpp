#include "printer.h"

#include "application.h"
#include "systemhw.h"
#include "utils.h"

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

void Printer::setIsOutOfPaper(bool value)
{
    if (m_isOutOfPaper == value)
        return;
    m_isOutOfPaper = value;
    qInfo() << "Printer: out of paper" << value;
    if (value)
        Utils::showInfoMessage(tr("Printer is out of paper"), 1500, QStringLiteral("#d12f2f"));
    Q_EMIT isOutOfPaperChanged();
}

void Printer::printForward()
{
    ++m_forwardFeeds;
}

void Printer::printBackward()
{
    ++m_backwardFeeds;
}

void Printer::printLineFeed(int numberOfLines)
{
    for (int i = 0; i < numberOfLines; ++i)
        printedTexts.append(QStringLiteral("\n"));
}

void Printer::setIsEnabled(bool value)
{
    if (m_isEnabled == value)
        return;
    m_isEnabled = value;
    Q_EMIT isEnabledChanged();
}

void Printer::setIsHwError(bool value)
{
    if (m_isHwError == value)
        return;
    m_isHwError = value;
    Q_EMIT isHwErrorChanged();
}

void Printer::setIsTempError(bool value)
{
    if (m_isTempError == value)
        return;
    m_isTempError = value;
    Q_EMIT isTempErrorChanged();
}

} // namespace Vq::Kov3::UI
