#pragma once

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

class QGuiApplication;
class QQmlApplicationEngine;
class QQmlContext;

namespace Vq::Kov3::UI {

// The one object that holds the running system together: settings, workers,
// the open race and the user-facing state. QML sees it as "application".
class Application : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLogEnabled READ isLogEnabled WRITE setIsLogEnabled NOTIFY isLogEnabledChanged)
    Q_PROPERTY(bool isClosingBySigterm READ isClosingBySigterm WRITE setIsClosingBySigterm NOTIFY isClosingBySigtermChanged)
    Q_PROPERTY(bool isClosing READ isClosing NOTIFY isClosingChanged)

public:
    Application(QGuiApplication *guiApplication, QQmlApplicationEngine *engine, const QString &dataDirectory,
                QQmlContext *rootContext);
    ~Application() override;

    // Installs the log, publishes the context properties and loads the window.
    // False when the window "MainForm" could not be created.
    bool init();
    void loadDevicesSettings();
    void startAllThreads();
    // The ordered shutdown, run once from the quit handler.
    void aboutToQuit();

    bool isLogEnabled() const;
    void setIsLogEnabled(bool value);
    bool isClosingBySigterm() const { return m_isClosingBySigterm; }
    void setIsClosingBySigterm(bool value);
    bool isClosing() const { return m_isClosing; }

    Q_INVOKABLE void resetLogFile();

    QQmlApplicationEngine *engine() const { return m_engine; }
    QString dataDirectory() const { return m_dataDirectory; }

Q_SIGNALS:
    void isLogEnabledChanged();
    void isClosingBySigtermChanged();
    void isClosingChanged();

private:
    QGuiApplication *m_guiApplication;
    QQmlApplicationEngine *m_engine;
    QString m_dataDirectory;
    QQmlContext *m_rootContext;
    bool m_isClosingBySigterm = false;
    bool m_isClosing = false;
    bool m_quitDone = false;
};

// The process-wide application object: set by main before any worker starts,
// dropped by the quit handler after every worker has stopped.
extern QSharedPointer<Application> application;

} // namespace Vq::Kov3::UI
