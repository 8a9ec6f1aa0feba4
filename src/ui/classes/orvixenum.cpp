#include "orvixenum.h"

namespace Vq::Kov3::UI {

OrvixEnum::OrvixEnum(QObject *parent)
    : QObject(parent)
{
}

OrvixEnum::~OrvixEnum() = default;

} // namespace Vq::Kov3::UI
