#pragma once

#include "application.h"

#include <QCoreApplication>
#include <QStandardPaths>

// The application object without QML: mailboxes, semaphores, timers and channel names.
inline void createTestApplication()
{
    using namespace Vq::Kov3::UI;
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvix"));
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), nullptr);
    application->createRawEventsLists();
}
