#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>

class QPainter;

namespace Vq::Kov3::UI {

class DeviceDisplayboard;
class ImageProvider;

// The picture of the graphic emulator: LED modules of 128 x 32 round dots,
// painted in the worker's own thread from the device's drawing signals and
// handed to the image provider "images" after each change.
class EmulatorDisplayboardThread : public QObject
{
    Q_OBJECT

public:
    explicit EmulatorDisplayboardThread(DeviceDisplayboard *device);
    ~EmulatorDisplayboardThread() override;

    // Where the picture goes; the provider "images" of the application's QML
    // engine unless another is set.
    void setImageProvider(ImageProvider *provider);
    // Module counts used while no race is open (the race's own otherwise).
    void setModules(int columns, int rows);

    // For checks: a copy of the current picture and whether a dot is lit.
    QImage image() const;
    bool isDotLit(int column, int row) const;
    int litDots() const;

    static constexpr int MapStride = 512;
    static constexpr int ModuleHeight = 32;
    static constexpr int ModuleWidth = 128;
    static constexpr int DotDiameter = 3;
    static constexpr int DotPitch = 5;

Q_SIGNALS:
    void quit();
    void finished();

public Q_SLOTS:
    void process();
    void quitHandler();
    void recreateImage();
    void onDrawText(int displayboardType, int x, int y, const QString &text, uint operation, uint font,
                    bool isUnicode);
    void onResetRect(int x, int y, int width, int height, uint operation);
    void onLockEmulatorDisplayboardImage(bool lock);

private:
    void paintDot(QPainter &painter, int column, int row, bool lit);
    void publishIfDue(uint operation);
    void handOut();
    void moduleCounts(int &columns, int &rows) const;

    bool m_quit = false;
    const int m_moduleWidthPixels = ModuleWidth * DotPitch;
    const int m_moduleHeightPixels = ModuleHeight * DotPitch;
    const QColor m_offColor{64, 64, 64};
    const QColor m_onColor{255, 0, 0};
    QImage m_image;
    bool m_changed = false;
    bool m_locked = false;
    DeviceDisplayboard *m_device;
    QPointer<ImageProvider> m_provider;
    int m_columns = 1;
    int m_rows = 1;
    mutable QMutex m_mutex;
    QHash<int, bool> m_dots;
};

} // namespace Vq::Kov3::UI
