#pragma once

#include "sortfilterproxymodel.h"

namespace Vq::Kov3::UI {

// The results proxy of the results pages. Its filters come with the results
// model; until then it is the plain base under its own name.
class ResultsListsProxyModel : public SortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ResultsListsProxyModel(QObject *parent = nullptr);
    ~ResultsListsProxyModel() override;
};

} // namespace Vq::Kov3::UI
