// The application pointer of the box soak's sanitizer build; it stays null.
#include "application.h"

namespace Vq::Kov3::UI {

QSharedPointer<Application> application;

} // namespace Vq::Kov3::UI
