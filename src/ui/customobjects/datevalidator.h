#pragma once

#include <QValidator>

namespace Vq::Kov3::UI {

// Accepts an empty text or a date with "/" between its parts, day and month in
// the order of the date format setting. A day or month out of range is
// rejected and the text replaced by the nearest valid date.
class DateValidator : public QValidator
{
    Q_OBJECT

public:
    explicit DateValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};

} // namespace Vq::Kov3::UI
