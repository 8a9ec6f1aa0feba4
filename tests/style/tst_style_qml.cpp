#include "appfonts.h"
#include "qmltypes.h"

#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QtQuickTest>
#include "../testpaths.h"

using namespace Vq::Kov3;

namespace {

// Every family that a screen names by a literal, as "font.family: "X"" or
// "family: "X"" inside a font group.
QStringList literalFontFamilies()
{
    static const QRegularExpression family(QStringLiteral(R"(\bfamily\s*:\s*"([^"]+)\")"));
    QStringList families;
    QDirIterator it(testsupport::testPath("ORVIX_QML_DIR"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = family.globalMatch(text); match.hasNext();) {
            const QString name = match.next().captured(1);
            if (!families.contains(name))
                families << name;
        }
    }
    return families;
}

} // namespace

// Loads the fonts and registers the types exactly as start-up does, and tells
// QML which families came out missing.
class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        m_missing = UI::loadApplicationFonts();
        // Before the module registration makes the file known as a singleton:
        // the folder import must find it on its own, through the folder's qmldir.
        m_folderAlone = readThroughFolderAlone();
        UI::registerQmlTypes();
        // A literal family that no font answers to is drawn in whatever
        // fontconfig falls back to, which no test would otherwise notice.
        for (const QString &name : literalFontFamilies()) {
            if (QFontInfo(QFont(name)).family() != name)
                m_unresolved << name;
        }
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("setup"), this);
        engine->rootContext()->setContextProperty(QStringLiteral("folderImportAlone"), m_folderAlone);
        engine->rootContext()->setContextProperty(QStringLiteral("missingFonts"), m_missing);
        engine->rootContext()->setContextProperty(QStringLiteral("unresolvedLiteralFonts"), m_unresolved);
        engine->rootContext()->setContextProperty(QStringLiteral("requiredFonts"), UI::requiredFontFamilies());
    }

public:
    // The properties that the object declares beyond those of an Item.
    Q_INVOKABLE QStringList ownProperties(QObject *object) const
    {
        QStringList names;
        if (!object)
            return names;
        const QMetaObject *meta = object->metaObject();
        for (int i = QQuickItem::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
            names << QString::fromLatin1(meta->property(i).name());
        return names;
    }

private:
    static QString readThroughFolderAlone()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport \"qrc:/resources/styles\"\n"
                          "QtObject { property string value: Style.colorSideButton + \" \" + Style.fontDefault }",
                          QUrl(QStringLiteral("file:///folderimport.qml")));
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            return component.errorString();
        return object->property("value").toString();
    }

    QString m_folderAlone;
    QStringList m_missing;
    QStringList m_unresolved;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_style_qml, Setup)

#include "tst_style_qml.moc"
