#include "emulatordisplayboardthread.h"

#include "application.h"
#include "devicedisplayboard.h"
#include "displayboardfonts.h"
#include "imageprovider.h"
#include "orvixenum.h"
#include "runningrace.h"

#include <QPainter>
#include <QQmlApplicationEngine>

namespace Vq::Kov3::UI {

namespace {
const QColor Background(54, 54, 54);
const QColor Border(80, 80, 80);
constexpr int EmulatorTypeGraphic = 1;
} // namespace

EmulatorDisplayboardThread::EmulatorDisplayboardThread(DeviceDisplayboard *device)
    : QObject(nullptr)
    , m_device(device)
{
    connect(this, &EmulatorDisplayboardThread::quit, this, &EmulatorDisplayboardThread::quitHandler,
            Qt::QueuedConnection);
    // The provider "images" of the application's engine, found here in the
    // creating thread; the engine owns it, so it is held by a guarded pointer.
    if (application && application->engine()) {
        m_provider = dynamic_cast<ImageProvider *>(application->engine()->imageProvider(QStringLiteral("images")));
    }
    if (RunningRace *race = device ? device->runningRace() : nullptr) {
        connect(race, &RunningRace::emulatorDisplayboardColumnsChanged, this,
                &EmulatorDisplayboardThread::recreateImage, Qt::QueuedConnection);
        connect(race, &RunningRace::emulatorDisplayboardRowsChanged, this,
                &EmulatorDisplayboardThread::recreateImage, Qt::QueuedConnection);
    }
    recreateImage();
}

EmulatorDisplayboardThread::~EmulatorDisplayboardThread() = default;

void EmulatorDisplayboardThread::setImageProvider(ImageProvider *provider)
{
    QMutexLocker locker(&m_mutex);
    m_provider = provider;
}

void EmulatorDisplayboardThread::setModules(int columns, int rows)
{
    {
        QMutexLocker locker(&m_mutex);
        m_columns = columns;
        m_rows = rows;
    }
    recreateImage();
}

QImage EmulatorDisplayboardThread::image() const
{
    QMutexLocker locker(&m_mutex);
    return m_image;
}

bool EmulatorDisplayboardThread::isDotLit(int column, int row) const
{
    QMutexLocker locker(&m_mutex);
    return m_dots.value(row * MapStride + column, false);
}

int EmulatorDisplayboardThread::litDots() const
{
    QMutexLocker locker(&m_mutex);
    int count = 0;
    for (auto it = m_dots.cbegin(); it != m_dots.cend(); ++it)
        count += it.value() ? 1 : 0;
    return count;
}

void EmulatorDisplayboardThread::process()
{
    connect(m_device, &DeviceDisplayboard::drawText, this, &EmulatorDisplayboardThread::onDrawText,
            Qt::QueuedConnection);
    connect(m_device, &DeviceDisplayboard::resetRect, this, &EmulatorDisplayboardThread::onResetRect,
            Qt::QueuedConnection);
    connect(m_device, &DeviceDisplayboard::lockEmulatorDisplayboardImage, this,
            &EmulatorDisplayboardThread::onLockEmulatorDisplayboardImage, Qt::QueuedConnection);
}

void EmulatorDisplayboardThread::quitHandler()
{
    QMutexLocker locker(&m_mutex);
    m_quit = true;
    Q_EMIT finished();
}

void EmulatorDisplayboardThread::moduleCounts(int &columns, int &rows) const
{
    columns = m_columns;
    rows = m_rows;
    if (RunningRace *race = m_device ? m_device->runningRace() : nullptr) {
        columns = race->property("emulatorDisplayboardColumns").toInt();
        rows = race->property("emulatorDisplayboardRows").toInt();
    }
    // The emulator page offers 1 to 4 columns and 1 to 16 rows; a stored
    // value outside them must not size a picture beyond the largest board.
    columns = std::clamp(columns, 1, 4);
    rows = std::clamp(rows, 1, 16);
}

void EmulatorDisplayboardThread::recreateImage()
{
    QMutexLocker locker(&m_mutex);
    m_dots.clear();
    int columns = 1;
    int rows = 1;
    moduleCounts(columns, rows);
    const int width = m_moduleWidthPixels * columns;
    const int height = m_moduleHeightPixels * rows;
    m_image = QImage(width, height, QImage::Format_RGB32);
    m_image.fill(Background);
    {
        QPainter painter(&m_image);
        painter.setPen(m_offColor);
        painter.setBrush(m_offColor);
        for (int row = 0; row < rows * ModuleHeight; ++row) {
            for (int column = 0; column < columns * ModuleWidth; ++column)
                painter.drawEllipse(QRect(1 + DotPitch * column, 1 + DotPitch * row, DotDiameter - 1, DotDiameter - 1));
        }
        painter.setPen(Border);
        for (int i = 1; i < rows; ++i) {
            painter.drawLine(0, m_moduleHeightPixels * i, width, m_moduleHeightPixels * i);
            painter.drawLine(0, m_moduleHeightPixels * i - 1, width, m_moduleHeightPixels * i - 1);
        }
        for (int i = 1; i < columns; ++i) {
            painter.drawLine(m_moduleWidthPixels * i, 0, m_moduleWidthPixels * i, height);
            painter.drawLine(m_moduleWidthPixels * i - 1, 0, m_moduleWidthPixels * i - 1, height);
        }
    }
    m_changed = false;
    handOut();
}

void EmulatorDisplayboardThread::paintDot(QPainter &painter, int column, int row, bool lit)
{
    const QColor &color = lit ? m_onColor : m_offColor;
    painter.setPen(color);
    painter.setBrush(color);
    painter.drawEllipse(QRect(1 + DotPitch * column, 1 + DotPitch * row, DotDiameter - 1, DotDiameter - 1));
}

void EmulatorDisplayboardThread::onDrawText(int displayboardType, int x, int y, const QString &text, uint operation,
                                            uint font, bool isUnicode)
{
    if (RunningRace *race = m_device ? m_device->runningRace() : nullptr) {
        if (race->property("emulatorDisplayboardType").toInt() != EmulatorTypeGraphic)
            return;
    }
    QMutexLocker locker(&m_mutex);
    if (const BitmapFont *bitmapFont = emulatorFont(displayboardType, font, isUnicode)) {
        const QByteArray codes = text.toLatin1(); // beyond U+00FF becomes '?'
        QVector<int> glyphs;
        glyphs.reserve(codes.size());
        for (const char c : codes)
            glyphs << bitmapFont->glyphIndex(uchar(c));
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (int g = 0; g < bitmapFont->height; ++g) {
            int offset = 0;
            for (const int glyph : std::as_const(glyphs)) {
                const int width = bitmapFont->glyphWidth(glyph);
                const uchar *line = bitmapFont->glyphBits(glyph) + g * ((width + 7) / 8);
                for (int i = 0; i < width; ++i, ++offset) {
                    const int column = x + offset;
                    const int row = y + g;
                    const int key = row * MapStride + column;
                    const bool current = m_dots.value(key, false);
                    bool v = line[i / 8] & (0x80u >> (i % 8));
                    if (operation & 0x3)
                        v = v || current;
                    if (operation & 0x2)
                        v = v && current;
                    if (operation & 0x1)
                        v = !v;
                    if (operation & 0x4)
                        v = v != current;
                    if (v != current) {
                        m_dots.insert(key, v);
                        paintDot(painter, column, row, v);
                        m_changed = true;
                    }
                }
            }
        }
    }
    publishIfDue(operation);
}

void EmulatorDisplayboardThread::onResetRect(int x, int y, int width, int height, uint operation)
{
    QMutexLocker locker(&m_mutex);
    QPainter painter(&m_image);
    for (int a = 0; a < height; ++a) {
        for (int i = 0; i < width; ++i) {
            const int key = (y + a) * MapStride + x + i;
            auto it = m_dots.find(key);
            if (it != m_dots.end() && it.value()) {
                it.value() = false;
                paintDot(painter, x + i, y + a, false);
                m_changed = true;
            }
        }
    }
    painter.end();
    publishIfDue(operation);
}

void EmulatorDisplayboardThread::onLockEmulatorDisplayboardImage(bool lock)
{
    QMutexLocker locker(&m_mutex);
    if (lock == m_locked)
        return;
    m_locked = lock;
    if (!m_locked && m_changed) {
        m_changed = false;
        handOut();
    }
}

void EmulatorDisplayboardThread::publishIfDue(uint operation)
{
    if (!m_locked && m_changed && !(operation & 0x80)) {
        m_changed = false;
        handOut();
    }
}

void EmulatorDisplayboardThread::handOut()
{
    if (ImageProvider *provider = m_provider.data())
        provider->updateImage(m_image);
    if (m_device)
        Q_EMIT m_device->setEmulatorDisplayboardImage(QString());
}

} // namespace Vq::Kov3::UI
