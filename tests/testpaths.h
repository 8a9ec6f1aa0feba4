#pragma once

// Folders and programs of this clone reach the tests through their
// environment (set by ctest), not through compile definitions: a definition
// holding an absolute path would differ between two clones of the tree and
// keep the compiler cache from serving the second one.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace testsupport {

inline QString testPath(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        qFatal("%s is not set: run the test through ctest", name);
    return value;
}

} // namespace testsupport
