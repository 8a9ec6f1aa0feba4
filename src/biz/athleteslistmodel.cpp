#include "athleteslistmodel.h"

namespace Vq::Kov3::Biz {

using Entities::Athlete;

AthletesListModel::AthletesListModel(QObject *parent, Loader loader, bool refreshNow)
    : Base(parent, std::move(loader), refreshNow)
{
}

AthletesListModel::~AthletesListModel() = default;

const AthletesListModel::Columns &AthletesListModel::columns() const
{
    static const Columns table{
        VQ_MODEL_ID(Athlete, idAthlete, IdAthlete),
        VQ_MODEL_COLUMN(Athlete, BibNumber, BibNumber),
        VQ_MODEL_COLUMN(Athlete, Surname, Surname),
        VQ_MODEL_COLUMN(Athlete, Name, Name),
        VQ_MODEL_COLUMN(Athlete, AuxiliaryName, AuxiliaryName),
        VQ_MODEL_COLUMN(Athlete, Nation, Nation),
        VQ_MODEL_COLUMN(Athlete, Sex, Sex),
        VQ_MODEL_COLUMN(Athlete, BirthDate, BirthDate),
        VQ_MODEL_COLUMN(Athlete, Category, Category),
        VQ_MODEL_COLUMN(Athlete, GroupName, GroupName),
        VQ_MODEL_COLUMN(Athlete, Club, Club),
        VQ_MODEL_COLUMN(Athlete, Code, Code),
        VQ_MODEL_COLUMN(Athlete, Notes, Notes),
        VQ_MODEL_COLUMN(Athlete, idRace, IdRace),
    };
    return table;
}

} // namespace Vq::Kov3::Biz
