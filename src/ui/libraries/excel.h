#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace Vq::Kov3::UI {

class Workbook;

// The spreadsheet exports and imports that the pages run through the main
// window's one "excel" object. Every operation runs on the GUI thread, writes
// or reads one workbook and answers true or false; the page shows the
// outcome. Each needs an open race. While one runs (it lets the event loop
// run between rows) a second one is refused.
class Excel : public QObject
{
    Q_OBJECT

public:
    explicit Excel(QObject *parent = nullptr);

    // ---- list exports ----
    Q_INVOKABLE bool exportToExcelAthlete(const QVariantList &header, QObject *proxyModel, const QString &path);
    Q_INVOKABLE bool exportToExcelStartingList(QObject *form, const QString &listViewHeaderObjectName,
                                               QObject *proxyModel, const QString &path);
    Q_INVOKABLE bool exportToExcelRankings(const QVariantList &header, QObject *proxyModel, bool runVisible,
                                           bool existSpeed, bool existSpeedBase, bool existGap, bool groupVisible,
                                           const QString &path);
    Q_INVOKABLE bool exportToExcelSimpleStopwatch(QObject *proxyModel, const QString &path);
    Q_INVOKABLE bool exportToExcelEditEvents(QObject *proxyModel, const QString &path);
    Q_INVOKABLE bool exportToExcelPcOnline(QObject *proxyModel, const QString &path);
    Q_INVOKABLE bool exportToExcelPrintoutLimits(QObject *proxyModel, const QString &path);

    // ---- imports ----
    Q_INVOKABLE bool importAthletesFromExcel(QObject *form, const QString &listViewHeaderObjectName,
                                             const QString &path);
    Q_INVOKABLE bool importStartingListFromExcel(QObject *form, const QString &listViewHeaderObjectName, int run,
                                                 const QString &path);

    // A time text as a formula that shows it with the reader's decimal
    // separator; the column is noted in columns even when text is empty
    // (then no cell is written).
    static void writeDecimalCell(Workbook &document, int row, int column, const QString &text, QList<int> &columns);

    // The header items of a page: the children of the first child of the
    // object named listViewHeaderObjectName under form that carry a
    // "fieldName" property, in column order. False when there is no such
    // object or it has no child.
    static bool headerItems(QObject *form, const QString &listViewHeaderObjectName, QList<QObject *> &items);

    // A bib or run read from a cell: only a positive whole number converts.
    static bool positiveWholeNumber(const QVariant &value, qint64 &number);
};

} // namespace Vq::Kov3::UI
