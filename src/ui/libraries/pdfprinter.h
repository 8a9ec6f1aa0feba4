#pragma once

#include <QObject>

namespace Vq::Kov3::UI {

// The PDF reports that the rankings page makes through the shell's
// "pdfPrinter" object. The reports come with the printing work; until then
// the object only exists, so that the pages find it.
class PDFPrinter : public QObject
{
    Q_OBJECT

public:
    explicit PDFPrinter(QObject *parent = nullptr);
};

} // namespace Vq::Kov3::UI
