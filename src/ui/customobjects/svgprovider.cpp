#include "svgprovider.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QUrl>
#include <QUrlQuery>

namespace Vq::Kov3::UI {

namespace {

constexpr int FallbackSvgSide = 256;

// What an icon that cannot be drawn shows: nothing, at the smallest size.
QImage emptyIcon(QSize *size)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size)
        *size = image.size();
    return image;
}

void recolour(QImage &image, const QColor &color)
{
    const int red = color.red();
    const int green = color.green();
    const int blue = color.blue();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha > 0)
                line[x] = qPremultiply(qRgba(red, green, blue, alpha));
        }
    }
}

} // namespace

SvgProvider::SvgProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QString SvgProvider::resourcePath(const QString &pathPart)
{
    if (pathPart.startsWith(QLatin1Char('/'))) {
        if (pathPart.startsWith(QLatin1String("/qrc:")))
            return pathPart.mid(4);
        return pathPart.mid(1);
    }
    return QStringLiteral(":/assets/") + pathPart;
}

QImage SvgProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QStringList parts = id.split(QLatin1Char('?'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    const bool hasQuery = parts.size() >= 2;
    QColor color(Qt::black);
    if (hasQuery) {
        const QString value = QUrlQuery(parts.at(1)).queryItemValue(QStringLiteral("color"), QUrl::FullyEncoded);
        if (!value.isEmpty())
            color = QColor(QUrl::fromPercentEncoding(value.toUtf8()));
    }

    const QString path = resourcePath(parts.at(0));
    if (path.trimmed().isEmpty())
        return emptyIcon(size);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "[SvgProvider] SVG non valido o non trovato:" << path;
        return emptyIcon(size);
    }
    QSvgRenderer renderer(file.readAll());
    if (!renderer.isValid()) {
        qWarning().noquote() << "[SvgProvider] SVG non valido o non trovato:" << path;
        return emptyIcon(size);
    }

    QSize target = requestedSize;
    if (!target.isValid() || target.isEmpty()) {
        target = renderer.defaultSize();
        if (target.isEmpty()) {
            qWarning() << "[SvgProvider] SVG senza dimensioni, uso default" << FallbackSvgSide << "x"
                       << FallbackSvgSide;
            target = QSize(FallbackSvgSide, FallbackSvgSide);
        }
    }

    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        renderer.render(&painter);
    }
    // A query part means a monochrome icon, even without a colour named.
    if (hasQuery)
        recolour(image, color);
    if (size)
        *size = target;
    return image;
}

} // namespace Vq::Kov3::UI
