#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QQuickImageProvider>

namespace Vq::Kov3::UI {

// The image provider "images": serves the emulator's latest picture to QML.
// Stand-in until the image providers' own work lands: it keeps the picture
// and serves it unscaled.
class ImageProvider : public QQuickImageProvider
{
    Q_OBJECT

public:
    ImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
    QImage currentImage() const;
    int updates() const;

Q_SIGNALS:
    void imageChanged();

public Q_SLOTS:
    void updateImage(const QImage &image);

private:
    mutable QMutex m_mutex;
    QImage m_image;
    int m_updates = 0;
};

} // namespace Vq::Kov3::UI
