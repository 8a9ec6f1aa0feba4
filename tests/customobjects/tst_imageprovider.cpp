#include "imageprovider.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <thread>

using namespace Vq::Kov3::UI;

namespace {

QImage filled(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The colour every pixel of the image has, or an invalid colour when they differ.
QColor uniformColour(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != first)
                return QColor();
        }
    }
    return QColor::fromRgba(first);
}

} // namespace

class TestImageProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultPictureBeforeTheFirstUpdate();
    void scaledWithAspectKept_data();
    void scaledWithAspectKept();
    void updateSignalsOnlyChanges();
    void writerAndReaderThreads();
};

void TestImageProvider::defaultPictureBeforeTheFirstUpdate()
{
    ImageProvider provider;
    QSize size;
    const QImage image = provider.requestImage(QStringLiteral("anything"), &size, QSize());
    QVERIFY(!image.isNull());
    QCOMPARE(size, image.size());
    QCOMPARE(provider.requestImage(QString(), nullptr, QSize(32, 32)).size(), QSize(32, 16));
}

void TestImageProvider::scaledWithAspectKept_data()
{
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("square box") << QSize(100, 100) << QSize(100, 50);
    QTest::newRow("larger") << QSize(400, 400) << QSize(400, 200);
    QTest::newRow("tall box") << QSize(50, 300) << QSize(50, 25);
    QTest::newRow("no size") << QSize() << QSize(200, 100);
    QTest::newRow("zero") << QSize(0, 0) << QSize(200, 100);
    QTest::newRow("width only") << QSize(50, 0) << QSize(200, 100);
    QTest::newRow("negative height") << QSize(50, -1) << QSize(200, 100);
}

void TestImageProvider::scaledWithAspectKept()
{
    QFETCH(QSize, requested);
    QFETCH(QSize, expected);
    ImageProvider provider;
    provider.updateImage(filled(200, 100, Qt::red));
    QSize size;
    const QImage image = provider.requestImage(QString(), &size, requested);
    QCOMPARE(image.size(), expected);
    QCOMPARE(size, QSize(200, 100));
    QCOMPARE(uniformColour(image), QColor(Qt::red));
}

void TestImageProvider::updateSignalsOnlyChanges()
{
    ImageProvider provider;
    QSignalSpy changed(&provider, &ImageProvider::imageChanged);
    provider.updateImage(filled(20, 10, Qt::red));
    QCOMPARE(changed.count(), 1);
    // Equal pixels, another object: nothing changes.
    provider.updateImage(filled(20, 10, Qt::red));
    QCOMPARE(changed.count(), 1);
    provider.updateImage(filled(20, 10, Qt::blue));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(uniformColour(provider.requestImage(QString(), nullptr, QSize())), QColor(Qt::blue));
}

void TestImageProvider::writerAndReaderThreads()
{
    constexpr int Calls = 10000;
    ImageProvider provider;
    const QImage pictures[2] = {filled(200, 100, Qt::red), filled(200, 100, Qt::blue)};
    provider.updateImage(pictures[1]);
    std::atomic<int> torn {0};
    std::atomic<int> badSize {0};
    std::thread writer([&]() {
        // Each update is a new picture of its own, as the drawing thread makes them.
        for (int i = 0; i < Calls; ++i)
            provider.updateImage(pictures[i % 2].copy());
    });
    std::thread reader([&]() {
        for (int i = 0; i < Calls; ++i) {
            QSize size;
            const QImage image = provider.requestImage(QString(), &size, QSize(100, 100));
            if (image.size() != QSize(100, 50) || size != QSize(200, 100))
                ++badSize;
            const QColor colour = uniformColour(image);
            if (colour != QColor(Qt::red) && colour != QColor(Qt::blue))
                ++torn;
        }
    });
    writer.join();
    reader.join();
    QCOMPARE(badSize.load(), 0);
    QCOMPARE(torn.load(), 0);
    QCOMPARE(uniformColour(provider.requestImage(QString(), nullptr, QSize())), QColor(Qt::blue));
}

QTEST_GUILESS_MAIN(TestImageProvider)
#include "tst_imageprovider.moc"
