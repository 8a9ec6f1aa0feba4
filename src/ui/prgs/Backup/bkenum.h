#pragma once

#include <QObject>

namespace Vq::Kov3::UI {

// The backup program's vocabulary: how the current bib moves on, and which
// input of the form is selected or edited.
class BKEnum : public QObject
{
    Q_OBJECT

public:
    explicit BKEnum(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    enum BibMode {
        BIB_MODE_CLEAR_BIB = 0,
        BIB_MODE_MAINTAIN_BIB = 1,
        BIB_MODE_INCREASE_BIB = 2,
        BIB_MODE_DECREASE_BIB = 3
    };
    Q_ENUM(BibMode)

    // Bits: the two selected and the two edit states.
    enum UiStatus {
        STATUS_SELECTED_BIB_NUMBER = 1,
        STATUS_SELECTED_ROW_BIB_NUMBER = 2,
        STATUS_EDIT_BIB_NUMBER = 4,
        STATUS_EDIT_ROW_BIB_NUMBER = 8,
        STATUS_SELECTED = 3,
        STATUS_EDIT = 12
    };
    Q_ENUM(UiStatus)
};

} // namespace Vq::Kov3::UI
