// Precompiled for every layer and test: the few Qt and standard headers that
// nearly every unit includes. Keep it small; a whole Qt module here costs
// every unit hundreds of megabytes to map.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <boost/optional.hpp>

#include <functional>
#include <memory>
