#pragma once

#include <QObject>

namespace Vq::Kov3::UI {

// The thermal printer. The printouts come with the printing work; until then
// the application's calls only reach these entry points.
class Printer : public QObject
{
    Q_OBJECT

public:
    explicit Printer(QObject *parent = nullptr);

    void loadGlobalSettings();
    void printReferenceTimes();
    void printReleaseVersion();
    void resetToDefault();
};

} // namespace Vq::Kov3::UI
