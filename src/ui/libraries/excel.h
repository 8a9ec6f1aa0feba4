#pragma once

#include <QObject>

namespace Vq::Kov3::UI {

// The spreadsheet imports and exports that the pages run through the shell's
// "excel" object. The operations come with the spreadsheet work; until then
// the object only exists, so that the pages find it.
class Excel : public QObject
{
    Q_OBJECT

public:
    explicit Excel(QObject *parent = nullptr);
};

} // namespace Vq::Kov3::UI
