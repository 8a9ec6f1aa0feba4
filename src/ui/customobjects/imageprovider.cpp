#include "imageprovider.h"

#include <QMutexLocker>

namespace Vq::Kov3::UI {

ImageProvider::ImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_defaultImage(QStringLiteral(":/images/no_image.png"))
{
    if (m_defaultImage.isNull())
        qWarning() << "The default displayboard picture :/images/no_image.png is missing";
}

QImage ImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    Q_UNUSED(id)
    QMutexLocker locker(&m_mutex);
    QImage image = m_image.isNull() ? m_defaultImage : m_image;
    if (size)
        *size = image.size();
    if (requestedSize.width() > 0 && requestedSize.height() > 0)
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::FastTransformation);
    return image;
}

QImage ImageProvider::currentImage()
{
    QMutexLocker locker(&m_mutex);
    return m_image;
}

void ImageProvider::updateImage(const QImage &image)
{
    {
        QMutexLocker locker(&m_mutex);
        if (image == m_image)
            return;
        m_image = image;
    }
    // Emitted after the lock is released, so that a receiver may ask for the
    // picture at once without deadlocking.
    Q_EMIT imageChanged();
}

} // namespace Vq::Kov3::UI
