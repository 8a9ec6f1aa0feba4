#pragma once

#include <QValidator>

namespace Vq::Kov3::UI {

// Accepts an empty text or a time of day as the device writes it (hh:mm:ss.dddd).
class TimeValidator : public QValidator
{
    Q_OBJECT

public:
    explicit TimeValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};

} // namespace Vq::Kov3::UI
