#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace Vq::Kov3::UI {

// The input box of the main window: one text or number asked from any
// thread, shown on the main window while the caller waits in a local event
// loop (see BoxCall). A native caller takes its answer from its own call (the
// key returned and the text written back); resultKey and resultString keep
// the answer of the last box for QML, written in the GUI thread only.
//
// A script, when set, answers in place of the operator (tests use it).
class InputBox : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int resultKey READ resultKey WRITE setResultKey)
    Q_PROPERTY(QString resultString READ resultString WRITE setResultString)

public:
    // Answers one box: its title, the text shown (overwritten with the text
    // entered) and the captions; returns the key that closed it.
    using Script = std::function<int(const QString &title, QString &text, const QStringList &captions)>;

    explicit InputBox(QObject *parent = nullptr);

    // The application's box; a box of its own where no application runs.
    static InputBox *shared();
    void setScript(Script script);

    // text is shown and, when the box answered, overwritten with the text
    // entered. Returns the key that closed the box, 0 without an answer.
    int show(const QString &title, QString &text);
    int show(const QString &title, QString &text, const QString &textF1, const QString &textF2,
             const QString &textF3 = QString(), const QString &textF4 = QString(), const QString &textF5 = QString(),
             int inputMethod = 0, int maxLength = 100, const QVariantMap *map = nullptr,
             const QString &mask = QString());

    // For QML: the entered text is in resultString afterwards.
    Q_INVOKABLE int qmlShow(const QString &title, const QString &text = QString(), const QString &textF1 = QString(),
                            const QString &textF2 = QString(), const QString &textF3 = QString(),
                            const QString &textF4 = QString(), const QString &textF5 = QString(), int inputMethod = 0,
                            int maxLength = 100, const QString &mask = QString());

    int resultKey() const;
    void setResultKey(int value);
    QString resultString() const;
    void setResultString(const QString &value);

Q_SIGNALS:
    void entryAsked(const QString &title, const QString &text);
    // The arguments of the QML box's opening.
    void setVisible(QVariant value, QVariant strHeader, QVariant strOldText, QVariant textF1, QVariant textF2,
                    QVariant textF3, QVariant textF4, QVariant textF5, QVariant inputMethod, QVariant maxLength,
                    QVariant map, QVariant mask);

private:
    enum class Answer { None, Closed, Answered };
    Answer ask(const QString &title, const QString &text, const QStringList &captions, int inputMethod,
               int maxLength, const QVariantMap &map, const QString &mask, int &key, QString &entered);
    void storeResult(int key, const QString &text);

    QPointer<QObject> m_mainItem;
    Script m_script;
    mutable QMutex m_resultMutex;
    int m_resultKey = 0;
    QString m_resultString;
};

} // namespace Vq::Kov3::UI
