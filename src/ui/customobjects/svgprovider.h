#pragma once

#include <QQuickImageProvider>

namespace Vq::Kov3::UI {

// "image://svg//qrc:/icons/Name?color=%23rrggbb": renders an SVG of the
// resources at the size the item asks for, so icons stay sharp at every scale
// of the window. With a query part every visible pixel takes the named colour
// (black when none is named) and keeps its own alpha. Keeps no state, so the
// engine may call it from any thread.
class SvgProvider : public QQuickImageProvider
{
public:
    SvgProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The resource an id's path part names: "/qrc:/x" is ":/x", "/x" is "x",
    // and a bare name is looked up among ":/assets/".
    static QString resourcePath(const QString &pathPart);
};

} // namespace Vq::Kov3::UI
