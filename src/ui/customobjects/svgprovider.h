#pragma once

#include <QQuickImageProvider>

namespace Vq::Kov3::UI {

// "image://svg/<resource path>": renders an SVG of the resources at the size
// the item asks for, so icons stay sharp at every scale of the window.
class SvgProvider : public QQuickImageProvider
{
public:
    SvgProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

} // namespace Vq::Kov3::UI
