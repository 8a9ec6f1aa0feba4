#include "pdfprinter.h"

namespace Vq::Kov3::UI {

PDFPrinter::PDFPrinter(QObject *parent)
    : QObject(parent)
{
}

} // namespace Vq::Kov3::UI
