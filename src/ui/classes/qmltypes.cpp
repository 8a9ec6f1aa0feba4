#include "qmltypes.h"

#include "btdevicesenum.h"
#include "datetime.h"
#include "datevalidator.h"
#include "eventgenerator.h"
#include "excel.h"
#include "gpsenum.h"
#include "kov3enum.h"
#include "orvixenum.h"
#include "pdfprinter.h"
#include "prototimingd.h"
#include "race.h"
#include "serialenum.h"
#include "stenum.h"
#include "timevalidator.h"
#include "systemstatus.h"
#include "utils.h"

#include <QQmlEngine>
#include <QUrl>

namespace Vq::Kov3::UI {

namespace {
constexpr const char *Module = "veltrano.Kov3";
constexpr int Major = 1;
constexpr int Minor = 0;
} // namespace

void registerQmlTypes()
{
    // Each class is added here, in this order, as its subsystem lands:
    // SortFilterProxyModel, StartingListsProxyModel, EventsListsProxyModel,
    // AthletesListsProxyModel, RankingProxyModel, GroupsProxyModel, GroupBibsProxyModel,
    // DisplayboardsListsProxyModel, AvailableDisplayboardsListsProxyModel,
    // ResultsListsProxyModel, SimpleStopwatchResultsListsProxyModel, NextToListsProxyModel,
    // RacesListsProxyModel, FileSystemProxyModel, DualTimerProxyModel, Race, DateTimeUtil,
    // TimeValidator, DateValidator, Utils, Excel, PDFPrinter, BTDevices, STEnum, BKEnum,
    // Kov3Enum, SerialEnum, SemaEnum, GPSEnum, ModemEnum, BTDevicesEnum, OrvixEnum.
    qmlRegisterType<Entities::Race>(Module, Major, Minor, "Race");
    qmlRegisterType<DateTime>(Module, Major, Minor, "DateTimeUtil");
    qmlRegisterType<TimeValidator>(Module, Major, Minor, "TimeValidator");
    qmlRegisterType<DateValidator>(Module, Major, Minor, "DateValidator");
    qmlRegisterType<Utils>(Module, Major, Minor, "Utils");
    qmlRegisterType<Excel>(Module, Major, Minor, "Excel");
    qmlRegisterType<PDFPrinter>(Module, Major, Minor, "PDFPrinter");
    qmlRegisterType<STEnum>(Module, Major, Minor, "STEnum");
    qmlRegisterType<Kov3Enum>(Module, Major, Minor, "Kov3Enum");
    qmlRegisterType<GPSEnum>(Module, Major, Minor, "GPSEnum");
    qmlRegisterType<BTDevicesEnum>(Module, Major, Minor, "BTDevicesEnum");
    qmlRegisterType<OrvixEnum>(Module, Major, Minor, "OrvixEnum");
    qmlRegisterType<SerialEnum>(Module, Major, Minor, "SerialEnum");

    // For code that imports the module; the screens reach the same file through
    // the folder import "qrc:/resources/styles".
    qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/resources/styles/Style.qml")), "veltrano.Orvix", 1, 0,
                             "Style");
}

void registerInitQmlTypes()
{
    // EventGenerator, SystemStatusItem.
    qmlRegisterType<EventGenerator>(Module, Major, Minor, "EventGenerator");
    registerTimingdMetaTypes();
    qmlRegisterType<SystemStatus>(Module, Major, Minor, "SystemStatusItem");
}

} // namespace Vq::Kov3::UI
