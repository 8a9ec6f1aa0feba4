#pragma once

#include <QObject>

namespace Vq::Kov3::UI {

// The stopwatch program's vocabulary: presets, bib searches, row and form states.
class STEnum : public QObject
{
    Q_OBJECT

public:
    explicit STEnum(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    enum Configuration { STANDARD = 0, ALPINE_SKI = 1, NORDIC_SKI = 2 };
    Q_ENUM(Configuration)

    enum StartAutoSearch { SEARCH_START_MANUAL = 0, SEARCH_START_AUTO_UP = 1, SEARCH_START_AUTO_DOWN = 2 };
    Q_ENUM(StartAutoSearch)

    enum StopAutoSearch {
        SEARCH_STOP_MANUAL = 0,
        SEARCH_STOP_AUTO_FINISH = 1,
        SEARCH_STOP_AUTO_START = 2,
        SEARCH_STOP_LAST_ARRIVED = 3
    };
    Q_ENUM(StopAutoSearch)

    enum RowStatus {
        ROW_STATUS_CLEARED = 1,
        ROW_STATUS_RUNNING = 2,
        ROW_STATUS_SHOW_LAP = 4,
        ROW_STATUS_SHOW_STOP = 8,
        ROW_STATUS_SHOW_RESULT = 16,
        ROW_STATUS_SHOW_START_TIME = 32,
        ROW_STATUS_SHOW_STOP_TIME = 64,
        ROW_STATUS_STARTED = 128,
        ROW_STATUS_DNF = 256,
        ROW_STATUS_DNS = 512,
        ROW_STATUS_DSQ = 65536
    };
    Q_ENUM(RowStatus)

    // STATUS_EDIT is the mask of the four row edits only; the displayboard
    // number edit lies outside both masks.
    enum UiStatus {
        STATUS_SELECTED_BIB_NUMBER = 1,
        STATUS_SELECTED_START_BIB_NUMBER = 2,
        STATUS_SELECTED_STOP_BIB_NUMBER = 4,
        STATUS_SELECTED_ROW_BIB_NUMBER = 8,
        STATUS_EDIT_BIB_NUMBER = 16,
        STATUS_EDIT_START_BIB_NUMBER = 32,
        STATUS_EDIT_STOP_BIB_NUMBER = 64,
        STATUS_EDIT_ROW_BIB_NUMBER = 128,
        STATUS_EDIT_DISP_BIB_NUMBER = 256,
        STATUS_SELECTED = 15,
        STATUS_EDIT = 240
    };
    Q_ENUM(UiStatus)

    enum PrintToDMode { PRINT_TOD_AT_EVENT = 0, PRINT_TOD_AT_FINISH = 1, PRINT_TOD_DISABLE = 2 };
    Q_ENUM(PrintToDMode)
};

} // namespace Vq::Kov3::UI
