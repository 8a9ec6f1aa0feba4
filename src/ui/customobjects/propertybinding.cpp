#include "propertybinding.h"

namespace Vq::Kov3::UI {

PropertyBinding::PropertyBinding(QObject *parent)
    : QObject(parent)
{
}

void PropertyBinding::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

} // namespace Vq::Kov3::UI
