#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

namespace Vq::Kov3::UI {

// The captions of the function-key bar for the tree an object belongs to.
// Nothing creates one yet: the pages set their captions themselves.
class FunctionBar : public QObject
{
    Q_OBJECT

public:
    explicit FunctionBar(QObject *object = nullptr, QObject *parent = nullptr);

    // The top-most ancestor of the object given at construction (or that
    // object itself, or null). Not owned.
    QObject *rootObject() const { return m_rootObject; }

Q_SIGNALS:
    void resetFunctionBarText();
    void setFunctionBarText(QVariant index, QVariant text);
    void setFunctionBarTexts(QVariant text1, QVariant text2, QVariant text3, QVariant text4, QVariant text5);

private:
    QPointer<QObject> m_rootObject;
};

} // namespace Vq::Kov3::UI
