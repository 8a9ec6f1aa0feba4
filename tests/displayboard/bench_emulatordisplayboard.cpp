// Built, never run by ctest: bench_emulatordisplayboard -- one full row of
// text drawn and handed out on the largest emulator (4 x 16 modules), beside
// a bare QPainter that draws the same dots into an image of the same size.
// The emulator should stay within twice the bare painter's time.

#include "appfonts.h"
#include "devicedisplayboard.h"
#include "emulatordisplayboardthread.h"
#include "imageprovider.h"

#include <QPainter>
#include <QTest>

using namespace Vq::Kov3::UI;

class BenchEmulatorDisplayboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { loadApplicationFonts(); }

    void emulator()
    {
        DeviceDisplayboard device(nullptr, nullptr, false);
        EmulatorDisplayboardThread worker(&device);
        ImageProvider provider;
        worker.setImageProvider(&provider);
        worker.setModules(4, 16);
        // Alternating texts, so that every round changes dots.
        const QString texts[] = {QStringLiteral("8888888888888888888888888888"),
                                 QStringLiteral("1111111111111111111111111111")};
        int round = 0;
        QBENCHMARK {
            worker.onDrawText(13, 0, 0, texts[round++ % 2], 0, 4, false);
        }
    }

    void barePainter()
    {
        // The same dots (a row 32 dots high across 512 columns) as the
        // emulator paints for the changing glyph dots, with no dot map.
        QImage image(2560, 2560, QImage::Format_RGB32);
        image.fill(QColor(54, 54, 54));
        ImageProvider provider;
        int round = 0;
        QBENCHMARK {
            const bool lit = round++ % 2;
            QPainter painter(&image);
            const QColor color = lit ? QColor(255, 0, 0) : QColor(64, 64, 64);
            painter.setPen(color);
            painter.setBrush(color);
            for (int row = 0; row < 32; ++row)
                for (int column = 0; column < 512; column += 2)
                    painter.drawEllipse(QRect(1 + 5 * column, 1 + 5 * row, 2, 2));
            painter.end();
            provider.updateImage(image);
        }
    }
};

QTEST_MAIN(BenchEmulatorDisplayboard)
#include "bench_emulatordisplayboard.moc"
