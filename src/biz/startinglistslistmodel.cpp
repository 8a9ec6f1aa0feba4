#include "startinglistslistmodel.h"

namespace Vq::Kov3::Biz {

using Entities::StartingList;

StartingListsListModel::StartingListsListModel(QObject *parent, Loader loader, bool refreshNow)
    : Base(parent, std::move(loader), refreshNow)
{
}

StartingListsListModel::~StartingListsListModel() = default;

const StartingListsListModel::Columns &StartingListsListModel::columns() const
{
    static const Columns table{
        VQ_MODEL_ID(StartingList, idStartingList, IdStartingList),
        VQ_MODEL_COLUMN(StartingList, BibNumber, BibNumber),
        VQ_MODEL_COLUMN(StartingList, Run, Run),
        VQ_MODEL_COLUMN(StartingList, Heat, Heat),
        VQ_MODEL_COLUMN(StartingList, Lane, Lane),
        VQ_MODEL_COLUMN(StartingList, RowIndex, RowIndex),
        VQ_MODEL_COLUMN(StartingList, Notes, Notes),
        VQ_MODEL_COLUMN(StartingList, StartTime, StartTime),
        VQ_MODEL_COLUMN(StartingList, Gap, Gap),
        VQ_MODEL_COLUMN(StartingList, Aux, Aux),
        VQ_MODEL_COLUMN(StartingList, Reference, Reference),
        VQ_MODEL_COLUMN(StartingList, idRace, IdRace),
        VQ_MODEL_COLUMN(StartingList, idAthlete, IdAthlete),
    };
    return table;
}

} // namespace Vq::Kov3::Biz
