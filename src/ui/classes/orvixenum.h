#pragma once

#include <QObject>

namespace Vq::Kov3::UI {

// The codes of the interface shell, read in QML as OrvixEnum.<NAME>: states of
// the tool-bar icons and of the timing lines, modes of the import and export
// page, codes of the side buttons and the displayboard time mode. Native
// objects report the same integers, so never renumber.
class OrvixEnum : public QObject
{
    Q_OBJECT

public:
    explicit OrvixEnum(QObject *parent = nullptr);
    ~OrvixEnum() override;

    enum ShowToolBarIcons {
        SHOW_TOOL_BAR_NO_TYPE,
        SHOW_TOOL_BAR_TYPE_SYNCH,
        SHOW_TOOL_BAR_TYPE_LAN,
        SHOW_TOOL_BAR_TYPE_WIFI,
        SHOW_TOOL_BAR_TYPE_BT,
        SHOW_TOOL_BAR_TYPE_PRINTER,
        SHOW_TOOL_BAR_TYPE_TOUCH
    };
    Q_ENUM(ShowToolBarIcons)

    enum ShowToolBarIconsSynch {
        STATE_SYNCH_NOT,
        STATE_SYNCH_MANUAL,
        STATE_SYNCH_GPS,
        STATE_SYNCH_GPS_LOST,
        STATE_SYNCH_GPS_NOT_SYNC,
        STATE_SYNCH_ZOR
    };
    Q_ENUM(ShowToolBarIconsSynch)

    enum ShowToolBarIconsWifi {
        STATE_NO_WIFI,
        STATE_WIFI_ERROR,
        STATE_WIFI_DISCONNECTED,
        STATE_WIFI_SIGNAL_LOW,
        STATE_WIFI_SIGNAL_MID,
        STATE_WIFI_SIGNAL_HIGH
    };
    Q_ENUM(ShowToolBarIconsWifi)

    enum ShowToolBarIconsPrinter {
        STATE_PRINTER_OK,
        STATE_PRINTER_DISABLED,
        STATE_PRINTER_MISSING_PAPER,
        STATE_PRINTER_ENABLED,
        STATE_PRINTER_ERROR,
        STATE_PRINTER_ERROR_ALT
    };
    Q_ENUM(ShowToolBarIconsPrinter)

    enum ShowToolBarIconsLan { STATE_NO_LAN, STATE_LAN_DEFAULT, STATE_LAN_NOT_CONNECTED, STATE_LAN_ERROR };
    Q_ENUM(ShowToolBarIconsLan)

    enum ShowToolBarIconsBT { STATE_NO_BT, STATE_BT_CONNECTED, STATE_BT_ERROR, STATE_BT_SEARCHING };
    Q_ENUM(ShowToolBarIconsBT)

    enum ShowToolBarIconsTouch { STATE_TOUCH_ENABLE, STATE_TOUCH_DISABLED };
    Q_ENUM(ShowToolBarIconsTouch)

    enum ChannelStatusLine { STATE_LINE_OK, STATE_LINE_FALLING, STATE_LINE_LOCKED, STATE_LINE_ERROR };
    Q_ENUM(ChannelStatusLine)

    enum ImportExportMode {
        EXPORT_RACE_DB,
        IMPORT_RACE_DB,
        EXPORT_PRESET,
        IMPORT_PRESET,
        EXPORT_LOG,
        EXPORT_EXCEL,
        IMPORT_EXCEL,
        EXPORT_PDF
    };
    Q_ENUM(ImportExportMode)

    enum LateralButtonsCode {
        BUTTON_NEXT,
        // The side buttons of the race list.
        BUTTON_DELETE_ALL_RACES,
        BUTTON_DUPLICATE_RACE,
        BUTTON_EXPORT_RACE,
        BUTTON_IMPORT_RACE,
        BUTTON_FORERUNNER,
        BUTTON_START_LISTS,
        BUTTON_RANKINGS,
        BUTTON_BIBO,
        BUTTON_SET_GROUP,
        BUTTON_EDIT_TIME, // 10
        BUTTON_C0_LCK,
        BUTTON_C1_LCK,
        BUTTON_C3_LCK,
        BUTTON_C4_LCK,
        BUTTON_LCK_ALL,
        BUTTON_LCK_MEMORY,
        BUTTON_COPY,
        BUTTON_SKIP,
        BUTTON_ANNUL,
        BUTTON_ANNUL_ALL, // 20
        BUTTON_BIB_NUMBER,
        BUTTON_NEW_EVENT,
        BUTTON_NEW_NET_EVENT,
        BUTTON_VIEW_ANNULLED,
        BUTTON_VIEW_MEMO,
        BUTTON_VIEW_QUESTION_MARK,
        BUTTON_FILTER_RUN,
        BUTTON_SOURCE,
        BUTTON_DNS,
        BUTTON_DNF, // 30
        BUTTON_DSQ,
        BUTTON_SHOW_SUBSGROUPS,
        BUTTON_DELETE_ALL,
        BUTTON_DELETE_GROUP,
        BUTTON_DELETE_SUBGROUPS,
        BUTTON_DELETE_ALL_SUBGROUPS,
        BUTTON_IMPORT_EXCEL,
        BUTTON_EXPORT_EXCEL,
        BUTTON_EXPORT_PDF,
        BUTTON_EXPORT_EXCEL_RESULTS, // 40
        BUTTON_PRINT,
        BUTTON_SEND,
        BUTTON_CONFIGURE,
        BUTTON_ADD_TIME,
        BUTTON_DETAILS,
        BUTTON_SEARCH_BIB,
        BUTTON_SEARCH_RANK,
        BUTTON_DELETE,
        BUTTON_ALWAYS_IN_EDIT,
        BUTTON_RESEND_EVENTS // 50
    };
    Q_ENUM(LateralButtonsCode)

    enum DisplayboardVisualizationTimeMode { DISPLAYBOARD_TIME_FIXED, DISPLAYBOARD_TIME_AS_STOP };
    Q_ENUM(DisplayboardVisualizationTimeMode)
};

} // namespace Vq::Kov3::UI
