// Interface languages, and the date and time format strings derived from the
// operator's choices.
#include "application.h"

#include "bizhw.h"
#include "utils.h"
#include "vqexception.h"

#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QScreen>

namespace Vq::Kov3::UI {

namespace {
const QString LanguagesFolder = QStringLiteral(":/resources/languages");
}

void Application::loadLanguage()
{
    const QString &language = m_currentLanguage;
    const QString file = QStringLiteral("Orvix_") + language;
    bool loaded = false;
    bool known = true;
    if (language == QLatin1String("it_IT")) {
        QCoreApplication::removeTranslator(&m_translator);
        loaded = m_translator.load(file, LanguagesFolder);
    } else if (language == QLatin1String("zh_CN") || language == QLatin1String("es_ES")
               || language == QLatin1String("fr_FR") || language == QLatin1String("de_DE")) {
        QCoreApplication::removeTranslator(&m_translator);
        // A catalogue in the working folder overrides the built-in one.
        loaded = m_translator.load(file, QString()) || m_translator.load(file, LanguagesFolder);
    } else {
        known = false;
        QCoreApplication::removeTranslator(&m_translator);
    }
    if (known) {
        if (loaded) {
            QCoreApplication::installTranslator(&m_translator);
        } else {
            qDebug() << "Translation file not found";
            QCoreApplication::removeTranslator(&m_translator);
        }
    }
    if (m_engine)
        m_engine->retranslate();
}

bool Application::existTranslationFile(const QString &file)
{
    try {
        return QFile::exists(file);
    } catch (...) {
        return false;
    }
}

QString Application::getVersionNumber()
{
    return Utils::getVersionNumber();
}

QString Application::getAppBuildDate() const
{
    return BizHW::getBuildDate().toString(dateFormatString());
}

int Application::getMaxScreenWidth()
{
    int right = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        right = qMax(right, geometry.x() + geometry.width());
    }
    return right;
}

QString Application::dateFormatString() const
{
    switch (m_dateFormat) {
    case 0:
        return QStringLiteral("dd/MM/yyyy");
    case 2:
        return QStringLiteral("dd.MM.yyyy");
    case 3:
        return QStringLiteral("dd-MM-yyyy");
    default:
        return QStringLiteral("MM/dd/yyyy");
    }
}

QString Application::dateFormatStringReduced() const
{
    switch (m_dateFormat) {
    case 0:
        return QStringLiteral("dd/MM");
    case 2:
        return QStringLiteral("dd.MM");
    case 3:
        return QStringLiteral("dd-MM");
    default:
        return QStringLiteral("MM/dd");
    }
}

QString Application::timeFormatString() const
{
    return m_timeFormat == 0 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm:ssap");
}

QString Application::dateTimeFormatString() const
{
    return dateFormatString() + QLatin1Char(' ') + timeFormatString();
}

} // namespace Vq::Kov3::UI
