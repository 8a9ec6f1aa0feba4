#pragma once

#include "../testpaths.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// The outside reader and writers of the spreadsheet tests: openpyxl and
// LibreOffice, driven by xlsxtool.py with the system's own python3.
namespace xlsxcheck {

inline QString python()
{
    return QStringLiteral("/usr/bin/python3");
}

// Runs xlsxtool.py; its standard output, or a null string when it failed.
inline QString runTool(const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::SeparateChannels);
    tool.start(python(), QStringList{testsupport::testPath("ORVIX_XLSXTOOL")} + arguments);
    if (!tool.waitForFinished(timeoutMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning().noquote() << "xlsxtool" << arguments << "failed:" << tool.readAllStandardError()
                             << tool.readAllStandardOutput();
        return QString();
    }
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    // Success with nothing printed is an empty text, not a null one.
    return out.isNull() ? QStringLiteral("") : out;
}

// The workbook as openpyxl reads it: "sheets", "active", "cells" (sheet ->
// reference -> {v, t, b, sz, h}) and "widths" (sheet -> column letter -> width).
inline QJsonObject dump(const QString &path)
{
    return QJsonDocument::fromJson(runTool({QStringLiteral("dump"), path}).toUtf8()).object();
}

inline QJsonObject cellsOf(const QJsonObject &book, const QString &sheet = QString())
{
    const QString name = sheet.isEmpty() ? book.value(QStringLiteral("active")).toString() : sheet;
    return book.value(QStringLiteral("cells")).toObject().value(name).toObject();
}

// "value|type" of a cell, or "" when openpyxl sees none.
inline QString cell(const QJsonObject &cells, const QString &reference)
{
    const QJsonObject c = cells.value(reference).toObject();
    if (c.isEmpty())
        return QString();
    const QJsonValue v = c.value(QStringLiteral("v"));
    QString text;
    if (v.isDouble())
        text = QString::number(v.toDouble(), 'g', 15);
    else if (v.isBool())
        text = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else
        text = v.toString();
    return text + QLatin1Char('|') + c.value(QStringLiteral("t")).toString();
}

// Converts files with LibreOffice in a profile of the given locale.
inline bool convert(const QString &locale, const QString &format, const QString &outDir, const QStringList &files)
{
    return !runTool(QStringList{QStringLiteral("convert"), locale, format, outDir} + files, 300000).isNull();
}

} // namespace xlsxcheck
