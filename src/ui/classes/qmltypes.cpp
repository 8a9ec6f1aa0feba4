#include "qmltypes.h"
#include "sema.h"

#include "athleteslistsproxymodel.h"
#include "btdevices.h"
#include "btdevicesenum.h"
#include "datetime.h"
#include "datevalidator.h"
#include "displayboardslistsproxymodel.h"
#include "dualtimerproxymodel.h"
#include "eventgenerator.h"
#include "eventslistsproxymodel.h"
#include "excel.h"
#include "filesystemproxymodel.h"
#include "gpsenum.h"
#include "modemenum.h"
#include "groupbibsproxymodel.h"
#include "groupsproxymodel.h"
#include "kov3enum.h"
#include "orvixenum.h"
#include "pdfprinter.h"
#include "prototimingd.h"
#include "race.h"
#include "raceslistsproxymodel.h"
#include "rankingproxymodel.h"
#include "resultslistsproxymodel.h"
#include "serialenum.h"
#include "simplestopwatchresultslistsproxymodel.h"
#include "sortfilterproxymodel.h"
#include "startinglistsproxymodel.h"
#include "stenum.h"
#include "bkenum.h"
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
    // In this order. NextToListsProxyModel (after SimpleStopwatchResultsListsProxyModel) joins
    // in its place when its subsystem lands; after the proxies come Race,
    // DateTimeUtil, TimeValidator, DateValidator, Utils, Excel, PDFPrinter,
    // BTDevices, STEnum, BKEnum, Kov3Enum, SerialEnum, SemaEnum, GPSEnum,
    // ModemEnum, BTDevicesEnum, OrvixEnum.
    // -- proxy models --
    qmlRegisterType<SortFilterProxyModel>(Module, Major, Minor, "SortFilterProxyModel");
    qmlRegisterType<StartingListsProxyModel>(Module, Major, Minor, "StartingListsProxyModel");
    qmlRegisterType<EventsListsProxyModel>(Module, Major, Minor, "EventsListsProxyModel");
    qmlRegisterType<AthletesListsProxyModel>(Module, Major, Minor, "AthletesListsProxyModel");
    qmlRegisterType<RankingProxyModel>(Module, Major, Minor, "RankingProxyModel");
    qmlRegisterType<GroupsProxyModel>(Module, Major, Minor, "GroupsProxyModel");
    qmlRegisterType<GroupBibsProxyModel>(Module, Major, Minor, "GroupBibsProxyModel");
    qmlRegisterType<DisplayboardsListsProxyModel>(Module, Major, Minor, "DisplayboardsListsProxyModel");
    qmlRegisterType<AvailableDisplayboardsListsProxyModel>(Module, Major, Minor,
                                                           "AvailableDisplayboardsListsProxyModel");
    qmlRegisterType<ResultsListsProxyModel>(Module, Major, Minor, "ResultsListsProxyModel");
    qmlRegisterType<SimpleStopwatchResultsListsProxyModel>(Module, Major, Minor,
                                                           "SimpleStopwatchResultsListsProxyModel");
    qmlRegisterType<RacesListsProxyModel>(Module, Major, Minor, "RacesListsProxyModel");
    qmlRegisterType<FileSystemProxyModel>(Module, Major, Minor, "FileSystemProxyModel");
    qmlRegisterType<DualTimerProxyModel>(Module, Major, Minor, "DualTimerProxyModel");
    // -- end of proxy models --
    qmlRegisterType<Entities::Race>(Module, Major, Minor, "Race");
    qmlRegisterType<DateTime>(Module, Major, Minor, "DateTimeUtil");
    qmlRegisterType<TimeValidator>(Module, Major, Minor, "TimeValidator");
    qmlRegisterType<DateValidator>(Module, Major, Minor, "DateValidator");
    qmlRegisterType<Utils>(Module, Major, Minor, "Utils");
    qmlRegisterType<Excel>(Module, Major, Minor, "Excel");
    qmlRegisterType<PDFPrinter>(Module, Major, Minor, "PDFPrinter");
    qmlRegisterType<BTDevices>(Module, Major, Minor, "BTDevices");
    qmlRegisterType<STEnum>(Module, Major, Minor, "STEnum");
    qmlRegisterType<BKEnum>(Module, Major, Minor, "BKEnum");
    qmlRegisterType<Kov3Enum>(Module, Major, Minor, "Kov3Enum");
    qmlRegisterType<GPSEnum>(Module, Major, Minor, "GPSEnum");
    qmlRegisterType<ModemEnum>(Module, Major, Minor, "ModemEnum");
    qmlRegisterType<BTDevicesEnum>(Module, Major, Minor, "BTDevicesEnum");
    qmlRegisterType<OrvixEnum>(Module, Major, Minor, "OrvixEnum");
    qmlRegisterType<SerialEnum>(Module, Major, Minor, "SerialEnum");
    qmlRegisterUncreatableMetaObject(SemaEnum::staticMetaObject, Module, Major, Minor, "SemaEnum",
                                     QStringLiteral("SemaEnum holds the start light's enumerations only"));
    qRegisterMetaType<SemaInterval>("SemaInterval");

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
