#include "../quickrace.h"
#include "timecontext.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtQuickTest>

using namespace Vq::Kov3::UI;

// The backup screen over a temporary race (quickrace.h): events stored as the
// intake stores them, the race file read back, the boxes answered from a list,
// and the exported workbooks read with openpyxl.
class Setup : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void addEvent(int bibNumber, int run, int logicalChannel, double ticks, double flags)
    {
        m_fixture.addEvent(bibNumber, run, logicalChannel, ticks, flags);
    }
    Q_INVOKABLE QVariantList fileEvents(int run) const { return m_fixture.fileEvents(run); }
    // Each box takes the next answer (a key, and for an input box [key, text]); none left is Escape.
    Q_INVOKABLE void setAnswers(const QVariantList &answers) { m_fixture.setAnswers(answers); }
    Q_INVOKABLE QStringList asked() const { return m_fixture.asked(); }
    Q_INVOKABLE int answersLeft() const { return m_fixture.answersLeft(); }
    Q_INVOKABLE void setDateFormat(int format) { TimeContext::setDateFormat(format); }

    // A path in a folder of this run that is removed with it.
    Q_INVOKABLE QString tempPath(const QString &name) const { return m_folder.filePath(name); }
    Q_INVOKABLE bool fileExists(const QString &path) const { return QFile::exists(path); }
    Q_INVOKABLE void removeFile(const QString &path) const { QFile::remove(path); }

    // The cell values of a workbook's first sheet, row by row, as openpyxl
    // reads them; an error text when it cannot open the file.
    Q_INVOKABLE QVariant workbookRows(const QString &path) const
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import json, sys, openpyxl\n"
                                     "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                     "print(json.dumps([[None if c is None else str(c) for c in r] "
                                     "for r in sheet.iter_rows(values_only=True)]))"),
                      path});
        if (!python.waitForFinished(60000) || python.exitCode() != 0)
            return QString::fromUtf8(python.readAllStandardError());
        return QJsonDocument::fromJson(python.readAllStandardOutput()).toVariant();
    }

public Q_SLOTS:
    void applicationAvailable() { quickrace::registerTypes(); }
    void qmlEngineAvailable(QQmlEngine *engine) { m_fixture.open(engine, QStringLiteral("Backup screen"), this); }
    void cleanupTestCase() { m_fixture.close(); }

private:
    quickrace::Fixture m_fixture {QStringLiteral("backupscreen")};
    QTemporaryDir m_folder;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_backupscreen_qml, Setup)

#include "tst_backupscreen_qml.moc"
