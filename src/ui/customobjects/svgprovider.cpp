#include "svgprovider.h"

#include <QPainter>
#include <QSvgRenderer>

namespace Vq::Kov3::UI {

SvgProvider::SvgProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage SvgProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // Only resources are served: an id never reaches the file system.
    QString path = id.section(QLatin1Char('?'), 0, 0);
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    QSvgRenderer renderer(QLatin1Char(':') + path);
    if (!renderer.isValid()) {
        if (size)
            *size = QSize();
        return QImage();
    }
    QSize target = renderer.defaultSize();
    if (requestedSize.width() > 0 && requestedSize.height() > 0)
        target = requestedSize;
    else if (requestedSize.width() > 0)
        target = QSize(requestedSize.width(), target.height() * requestedSize.width() / qMax(1, target.width()));
    else if (requestedSize.height() > 0)
        target = QSize(target.width() * requestedSize.height() / qMax(1, target.height()), requestedSize.height());
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    if (size)
        *size = target;
    return image;
}

} // namespace Vq::Kov3::UI
