#include "functionbar.h"

namespace Vq::Kov3::UI {

FunctionBar::FunctionBar(QObject *object, QObject *parent)
    : QObject(parent)
{
    QObject *root = object;
    while (root && root->parent())
        root = root->parent();
    m_rootObject = root;
}

} // namespace Vq::Kov3::UI
