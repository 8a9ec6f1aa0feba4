// Built, never run by ctest: bench_emulatordisplayboard -- one full row of
// text drawn and handed out on the largest emulator (4 x 16 modules), beside
// a bare QPainter that draws the same dots into an image of the same size.
// The emulator should stay within twice the bare painter's time.

#include "appfonts.h"
#include "devicedisplayboard.h"
#include "emulatordisplayboardthread.h"
#include "imageprovider.h"

#include <QPainter>
#include <QSet>
#include <QTest>

using namespace Vq::Kov3::UI;

class BenchEmulatorDisplayboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        loadApplicationFonts();
        findChanges();
    }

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
        QImage image(2560, 2560, QImage::Format_RGB32);
        image.fill(QColor(54, 54, 54));
        ImageProvider provider;
        int round = 0;
        QBENCHMARK {
            const bool eight = round++ % 2 == 0;
            QPainter painter(&image);
            for (const auto &dot : std::as_const(m_changes)) {
                // Each changed dot takes the colour of its new state.
                const QColor color = dot.second == eight ? QColor(255, 0, 0) : QColor(64, 64, 64);
                painter.setPen(color);
                painter.setBrush(color);
                painter.drawEllipse(QRect(1 + 5 * dot.first.x(), 1 + 5 * dot.first.y(), 2, 2));
            }
            painter.end();
            provider.updateImage(image);
        }
    }

private:
    // The dots that change between the two texts, found once by the emulator
    // (with whether "8" lights them), for the bare painter to paint.
    void findChanges()
    {
        DeviceDisplayboard device(nullptr, nullptr, false);
        EmulatorDisplayboardThread worker(&device);
        worker.setModules(4, 1);
        worker.onDrawText(13, 0, 0, QStringLiteral("8888888888888888888888888888"), 0, 4, false);
        QSet<int> eight;
        for (int row = 0; row < 32; ++row)
            for (int column = 0; column < 512; ++column)
                if (worker.isDotLit(column, row))
                    eight.insert(row * 512 + column);
        worker.onDrawText(13, 0, 0, QStringLiteral("1111111111111111111111111111"), 0, 4, false);
        for (int row = 0; row < 32; ++row) {
            for (int column = 0; column < 512; ++column) {
                const bool inEight = eight.contains(row * 512 + column);
                if (worker.isDotLit(column, row) != inEight)
                    m_changes.append({QPoint(column, row), inEight});
            }
        }
        qDebug() << "dots changed a round:" << m_changes.size();
    }

    QVector<QPair<QPoint, bool>> m_changes;
};

QTEST_MAIN(BenchEmulatorDisplayboard)
#include "bench_emulatordisplayboard.moc"
