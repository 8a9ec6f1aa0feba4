#pragma once

#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

#include <exception>

namespace Vq::Kov3::UI {

class RunningRace;

// One spreadsheet operation of Excel from start to end: it holds the one
// "operation under way" mark, the open race it works on and the wait box,
// and gives all of them back on every path.
class ExcelRun
{
public:
    // operation: the method's name, for the log and the exception report.
    explicit ExcelRun(const char *operation);
    ~ExcelRun();
    ExcelRun(const ExcelRun &) = delete;
    ExcelRun &operator=(const ExcelRun &) = delete;

    // False (logged) while another operation runs or when no race is open.
    bool begin();
    RunningRace &race() const { return *m_race; }
    void showWait();
    // Lets the event loop run once, without sleeping. False when the race
    // was closed or watched went away meanwhile: the operation must stop.
    bool pump(const QObject *watched = nullptr);
    // The exception report with the operation's qualified name.
    void report(const std::exception &e, int line) const;
    void fail(const QString &why) const;
    const char *operation() const { return m_operation; }

    static bool isRunning() { return s_running; }

private:
    static bool s_running;
    const char *m_operation;
    bool m_owner = false;
    bool m_waitShown = false;
    QSharedPointer<RunningRace> m_race;
};

// A row of a proxy model by role name: a role the row lacks, or a null
// value, reads as an invalid value.
inline QVariant excelValue(const QVariantMap &row, const char *role)
{
    const QVariant value = row.value(QLatin1String(role));
    return value.isNull() ? QVariant() : value;
}

// A valid value that is not the number 0.
inline bool excelNonZero(const QVariant &value)
{
    return value.isValid() && value.toLongLong() != 0;
}

// A whole number as its decimal text.
inline QString excelNumberText(const QVariant &value)
{
    return QString::number(value.toLongLong());
}

} // namespace Vq::Kov3::UI
