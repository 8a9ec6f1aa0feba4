#pragma once

#include "pendingcalls.h"
#include "serial.h"

// The serial link's records as the outputs of a test, in the order they
// leave: each extended record becomes "Serial::record <kind> <bib> <logical
// channel>", each fixed-width line "Serial::line <letter> <bib> <channel>"
// and each running record "Serial::track <bib> <state letter>".
inline void captureSerialRecords(Vq::Kov3::UI::Serial *serial, QObject *context)
{
    using Vq::Kov3::UI::SerialEnum;
    serial->setOutputProtocol(SerialEnum::VELTRANO_KOV2_PROTOCOL);
    serial->setPcOnlineOn(SerialEnum::SER_PCA, true);
    serial->setPcOfflineOn(SerialEnum::SER_PCA, true);
    QObject::connect(
        serial, &Vq::Kov3::UI::Serial::sendSocketData, context,
        [](const QByteArray &bytes, quint32) {
            using Vq::Kov3::UI::PendingCalls;
            if (bytes.startsWith('\x10') && bytes.size() >= 52) {
                // Three digits of logical channel in 52 bytes, five in 54.
                const int width = bytes.size() >= 54 ? 5 : 3;
                PendingCalls::record(QStringLiteral("Serial::record %1 %2 %3")
                                         .arg(QLatin1Char(bytes.at(26 + width)))
                                         .arg(bytes.mid(12, 5).toUInt())
                                         .arg(bytes.mid(26, width).toUInt()));
            } else if (bytes.startsWith('\x14') && bytes.size() >= 9) {
                PendingCalls::record(QStringLiteral("Serial::track %1 %2")
                                         .arg(bytes.mid(3, 5).toUInt())
                                         .arg(QLatin1Char(bytes.at(8))));
            } else if (bytes.size() == 31 && bytes.endsWith('\r')) {
                // The fixed-width line: letter (a space shown as '_'), bib, channel name.
                const QChar letter = bytes.at(0) == ' ' ? QLatin1Char('_') : QLatin1Char(bytes.at(0));
                PendingCalls::record(QStringLiteral("Serial::line %1 %2 %3")
                                         .arg(letter)
                                         .arg(bytes.mid(1, 4).trimmed().toUInt())
                                         .arg(QString::fromLatin1(bytes.mid(6, 3)).trimmed()));
            }
        },
        Qt::DirectConnection);
}
