#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace Vq::Kov3::UI {

// The list-choice box of the main window: one entry of a short list asked
// from any thread (see BoxCall). resultKey and resultIndex keep the answer of
// the last box for QML, written in the GUI thread only.
class InputComboBox : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int resultKey READ resultKey WRITE setResultKey)
    Q_PROPERTY(int resultIndex READ resultIndex WRITE setResultIndex)

public:
    explicit InputComboBox(QObject *parent = nullptr);

    // Returns the key that closed the box (0 without an answer); the chosen
    // row goes to index when given, and to resultIndex.
    Q_INVOKABLE int show(int index, const QString &title, const QVariant &list = QVariant(),
                         const QString &textF1 = QString(), const QString &textF2 = QString(),
                         const QString &textF3 = QString(), const QString &textF4 = QString(),
                         const QString &textF5 = QString());
    int show(int index, const QString &title, const QVariant &list, int *chosen, const QString &textF1 = QString(),
             const QString &textF2 = QString(), const QString &textF3 = QString());

    int resultKey() const;
    void setResultKey(int value);
    int resultIndex() const;
    void setResultIndex(int value);

Q_SIGNALS:
    void setVisible(QVariant index, QVariant title, QVariant list, QVariant textF1, QVariant textF2,
                    QVariant textF3, QVariant textF4, QVariant textF5);

private:
    int ask(int index, const QString &title, const QVariant &list, const QStringList &captions, int *chosen);
    void storeResult(int key, int index);

    QPointer<QObject> m_mainItem;
    mutable QMutex m_resultMutex;
    int m_resultKey = 0;
    int m_resultIndex = 0;
};

} // namespace Vq::Kov3::UI
