#pragma once

#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>

namespace Vq::Kov3::UI {

// "image://images/": the current picture of the emulated graphic
// displayboard. The emulator's drawing thread hands each new picture to
// updateImage; the QML engine reads it from its own thread. Every request sees
// one whole picture, the old or the new one.
class ImageProvider : public QQuickImageProvider
{
    Q_OBJECT

public:
    ImageProvider();

    // The picture itself (the id is not read), scaled with its aspect kept
    // when the item asks for a size; size receives the unscaled size.
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
    // The last picture handed over (null before the first).
    QImage currentImage();

public Q_SLOTS:
    void updateImage(const QImage &image);

Q_SIGNALS:
    void imageChanged();

private:
    QMutex m_mutex;
    QImage m_image;
    // Shown until the first picture arrives.
    QImage m_defaultImage;
};

} // namespace Vq::Kov3::UI
