// The two members of Utils that the time base names, for the modem's
// ThreadSanitizer build, which leaves Utils (and its link formats) out.
#include "utils.h"

namespace Vq::Kov3::UI {

qint64 Utils::secondsToTicks(const boost::optional<double> &seconds)
{
    return seconds ? qint64(*seconds * 50000.0) : 0;
}

int Utils::getPenaltyPrecision()
{
    return 0;
}

} // namespace Vq::Kov3::UI
