#include "bizfschecker.h"

namespace Vq::Kov3::BizHW {

BizFSChecker::BizFSChecker(const QDir &root, const QDir &second, QObject *parent)
    : QObject(parent)
    , m_root(root.canonicalPath().isEmpty() ? root : QDir(root.canonicalPath()))
    , m_second(second)
{
}

bool BizFSChecker::check()
{
    // Nothing to repair on the desktop; the disk is not touched.
    return true;
}

} // namespace Vq::Kov3::BizHW
