#include "kov3enum.h"

namespace Vq::Kov3::UI {

Kov3Enum::Kov3Enum(QObject *parent)
    : QObject(parent)
{
}

Kov3Enum::~Kov3Enum() = default;

} // namespace Vq::Kov3::UI
