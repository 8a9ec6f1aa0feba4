#include "stacktrace.h"

#include <boost/stacktrace.hpp>

#include <sstream>

namespace Vq::Kov3::Common {

std::string stackTraceText()
{
    std::ostringstream out;
    out << boost::stacktrace::stacktrace();
    return out.str();
}

} // namespace Vq::Kov3::Common
