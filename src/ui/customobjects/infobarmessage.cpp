#include "infobarmessage.h"

namespace Vq::Kov3::UI {

InfoBarMessage::InfoBarMessage(QObject *parent)
    : QObject(parent)
{
}

} // namespace Vq::Kov3::UI
