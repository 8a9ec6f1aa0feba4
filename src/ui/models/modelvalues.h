#pragma once

#include <QUuid>
#include <QVariant>

namespace Vq::Kov3::UI {

// An optional number column holding exactly this number (unset or non-numeric never matches).
inline bool sameNumber(const QVariant &value, qlonglong number)
{
    if (!value.isValid() || value.isNull())
        return false;
    bool ok = false;
    const qlonglong stored = value.toLongLong(&ok);
    return ok && stored == number;
}


} // namespace Vq::Kov3::UI
