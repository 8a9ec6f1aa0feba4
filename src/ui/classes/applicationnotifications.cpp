// What reaches the operator besides the screens: the wait overlay, timed
// message boxes, the info bar and the tones.
#include "application.h"

#include "infobarmessage.h"
#include "msgbox.h"
#include "pendreldevice.h"
#include "runningrace.h"
#include "systemhw.h"
#include "utils.h"

namespace Vq::Kov3::UI {

namespace {
const QString DeviceErrorColor = QStringLiteral("#d12f2f");
const QString RadioWarningColor = QStringLiteral("#d29730");
constexpr int DeviceErrorTime = 1500;
constexpr int RadioWarningTime = 3000;
constexpr int ToneDuration = 300;
} // namespace

void Application::connectNotifications()
{
    connect(this, &Application::showMessageBox, this, &Application::onShowMessageBox, Qt::UniqueConnection);
    if (m_pendrelDevice) {
        connect(m_pendrelDevice, &PendrelDevice::someError, this,
                [](const QString &err) { Utils::showInfoMessage(err, DeviceErrorTime, DeviceErrorColor); });
        // The display clock's plain messages are not shown.
        connect(m_pendrelDevice, &PendrelDevice::someMessage, this, [](const QString &) {});
    }
    connect(this, &Application::radioLowBatteryEvent, this, &Application::onRadioLowBattery, Qt::UniqueConnection);
    connect(this, &Application::radioInterruptedEvent, this, &Application::onRadioInterrupted, Qt::UniqueConnection);
}

void Application::showWaitPlease(bool showEsc, bool showGauge)
{
    Q_EMIT waitPleaseChanged(true, showEsc, showGauge);
    Utils::processEvents(50);
}

void Application::hideWaitPlease()
{
    Q_EMIT waitPleaseChanged(false, false, false);
    Utils::processEvents(50);
}

void Application::showInfo1WaitPlease(const QString &message)
{
    Q_EMIT info1WaitPleaseChanged(message);
}

void Application::showInfo2WaitPlease(const QString &message)
{
    Q_EMIT info2WaitPleaseChanged(message);
}

void Application::onShowMessageBox(const QString &text, int timeout)
{
    m_messageBox->show(text, timeout);
}

void Application::onRadioLowBattery(uint physicalChannel)
{
    Utils::showInfoMessage(tr("Radio %1 in low battery").arg(physicalChannelString(int(physicalChannel))),
                           RadioWarningTime, RadioWarningColor);
}

void Application::onRadioInterrupted(uint physicalChannel)
{
    Utils::showInfoMessage(tr("!!!ATTENTION Radio %1 INTERRUPTED!!").arg(physicalChannelString(int(physicalChannel))),
                           RadioWarningTime, RadioWarningColor);
}

void Application::sound(int frequency)
{
    // Called from any thread: a reference keeps the race alive while it is looked at.
    const bool enabled = m_beepEnabled;
    const QSharedPointer<RunningRace> race = m_runningRace;
    const bool internalSound = enabled;
    const bool externalSound = enabled && !race;
    if (m_systemHw)
        m_systemHw->setSound(frequency, ToneDuration, externalSound, internalSound);
}

void Application::sound1000Hz()
{
    sound(1000);
}

void Application::sound1250Hz()
{
    sound(1250);
}

void Application::sound750Hz()
{
    sound(750);
}

} // namespace Vq::Kov3::UI
