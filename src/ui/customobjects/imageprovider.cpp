#include "imageprovider.h"

namespace Vq::Kov3::UI {

ImageProvider::ImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage ImageProvider::requestImage(const QString &, QSize *size, const QSize &)
{
    QMutexLocker locker(&m_mutex);
    if (size)
        *size = m_image.size();
    return m_image;
}

QImage ImageProvider::currentImage() const
{
    QMutexLocker locker(&m_mutex);
    return m_image;
}

int ImageProvider::updates() const
{
    QMutexLocker locker(&m_mutex);
    return m_updates;
}

void ImageProvider::updateImage(const QImage &image)
{
    QMutexLocker locker(&m_mutex);
    ++m_updates;
    if (image == m_image)
        return;
    m_image = image;
    Q_EMIT imageChanged();
}

} // namespace Vq::Kov3::UI
