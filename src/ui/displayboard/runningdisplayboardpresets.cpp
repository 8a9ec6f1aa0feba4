#include "runningdisplayboard.h"

#include "displayboardslistmodelex.h"
#include "exchangerecords.h"
#include "vqexception.h"

namespace Vq::Kov3::UI {

void RunningDisplayboard::applyPreset(const QList<int> &ids, bool replace, std::optional<qint32> dataStart,
                                      std::optional<qint32> dataStep)
{
    try {
        if (!replace) {
            recreateBdispFunctions();
            checkSelectedDisplayboards(false);
            return;
        }
        // Rows and row map are made aside: a preset is taken whole or not at all.
        QList<Exchange::BoardRowRecord> records;
        QMap<int, DisplayboardFunction> rows;
        qint64 data = dataStart.value_or(0);
        for (int i = 0; i < ids.size(); ++i) {
            const int id = ids.at(i);
            if (id == -1)
                continue;
            if (i > Exchange::MaxBoardRowIndex || id < 0 || id > Exchange::MaxCatalogueId)
                throw Exceptions::VqException(
                    QStringLiteral("A preset puts display function %1 on board row %2").arg(id).arg(i));
            Exchange::BoardRowRecord record;
            record.id = Exchange::newId();
            record.rowIndex = i;
            record.displayboardIndex = id;
            if (dataStart) {
                record.data = data;
                data += dataStep.value_or(0);
            }
            records.append(record);
            const auto found = catalogue.constFind(unsigned(id));
            if (found != catalogue.constEnd() && found.value())
                rows.insert(i, found.value());
        }
        if (DisplayboardsListModelEx *model = displayboardsModel.data())
            model->storeRows(records);
        {
            std::lock_guard<std::mutex> locker(m_rowFunctionsMutex);
            rowFunctions.swap(rows);
        }
        checkSelectedDisplayboards(true);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void RunningDisplayboard::applyPreset(const QVariantList &ids, bool replace)
{
    QList<int> list;
    for (const QVariant &id : ids) {
        bool ok = false;
        const int value = id.toInt(&ok);
        list.append(ok ? value : -2);
    }
    applyPreset(list, replace);
}

namespace {

// A list of n rows of one id.
QList<int> presetRows(std::initializer_list<int> first, int id, int count)
{
    QList<int> ids(first);
    for (int i = 0; i < count; ++i)
        ids.append(id);
    return ids;
}

} // namespace

void RunningDisplayboard::presetSwimming4SanvelForLane() { applyPreset(presetRows({51}, 49, 10), true); }
void RunningDisplayboard::presetSwimming4SanvelForRank() { applyPreset(presetRows({-1}, 50, 10), true); }
void RunningDisplayboard::presetSwimming2SanvelForLane() { applyPreset(presetRows({43}, 41, 10), true); }
void RunningDisplayboard::presetSwimming2SanvelForRank() { applyPreset(presetRows({-1}, 42, 10), true); }
void RunningDisplayboard::presetSwimming1SanvelForLane() { applyPreset(presetRows({117}, 115, 10), true); }
void RunningDisplayboard::presetSwimming1SanvelForRank() { applyPreset(presetRows({-1}, 116, 10), true); }
void RunningDisplayboard::presetSwimming2DorganLEDSmallForLane() { applyPreset(presetRows({156}, 157, 3), true); }
void RunningDisplayboard::presetSwimming2DorganLEDSmallForRank() { applyPreset(presetRows({-1}, 160, 4), true); }
void RunningDisplayboard::presetSwimming2DorganLEDMediumForLane() { applyPreset(presetRows({8}, 164, 5), true); }
void RunningDisplayboard::presetSwimming2DorganLEDMediumForRank() { applyPreset(presetRows({-1}, 165, 5), true); }
void RunningDisplayboard::presetSwimming1DorganLEDForLane1Lane() { applyPreset(presetRows({155}, 158, 10), true); }
void RunningDisplayboard::presetSwimming1DorganLEDForRank1Lane() { applyPreset(presetRows({-1}, 159, 10), true); }
void RunningDisplayboard::presetSwimming1DorganLEDSmallForLane() { applyPreset(presetRows({161}, 162, 3), true); }
void RunningDisplayboard::presetSwimming1DorganLEDSmallForRank() { applyPreset(presetRows({-1}, 163, 4), true); }
void RunningDisplayboard::presetSwimming1DorganLEDMediumForLane() { applyPreset(presetRows({155}, 166, 5), true); }
void RunningDisplayboard::presetSwimming1DorganLEDMediumForRank() { applyPreset(presetRows({-1}, 167, 5), true); }
void RunningDisplayboard::presetSwimming2DorganSmallForLane() { applyPreset(presetRows({45}, 46, 3), true); }
void RunningDisplayboard::presetSwimming2DorganSmallForRank() { applyPreset(presetRows({-1}, 52, 4), true); }
void RunningDisplayboard::presetSwimming2DorganMediumForLane() { applyPreset(presetRows({14}, 56, 5), true); }
void RunningDisplayboard::presetSwimming2DorganMediumForRank() { applyPreset(presetRows({-1}, 57, 5), true); }
void RunningDisplayboard::presetSwimming1DorganForLane1Lane() { applyPreset(presetRows({44}, 47, 10), true); }
void RunningDisplayboard::presetSwimming1DorganForRank1Lane() { applyPreset(presetRows({-1}, 48, 10), true); }
void RunningDisplayboard::presetSwimming1DorganSmallForLane() { applyPreset(presetRows({53}, 54, 3), true); }
void RunningDisplayboard::presetSwimming1DorganSmallForRank() { applyPreset(presetRows({-1}, 55, 4), true); }
void RunningDisplayboard::presetSwimming1DorganMediumForLane() { applyPreset(presetRows({44}, 58, 5), true); }
void RunningDisplayboard::presetSwimming1DorganMediumForRank() { applyPreset(presetRows({-1}, 59, 5), true); }
void RunningDisplayboard::presetSwimmingZelkForRank() { applyPreset(presetRows({}, 308, 10), true); }
void RunningDisplayboard::presetSwimming2DorganLEDSmallForRankFixed()
{
    applyPreset(presetRows({8}, 320, 4), true, -2, 3);
}
void RunningDisplayboard::presetSwimming2DorganLEDMediumForRankFixed()
{
    applyPreset(presetRows({8}, 318, 5), true, -1, 2);
}
void RunningDisplayboard::presetSwimming1DorganLEDSmallForRankFixed()
{
    applyPreset(presetRows({202}, 322, 4), true, -2, 3);
}
void RunningDisplayboard::presetSwimming1DorganLEDMediumForRankFixed()
{
    applyPreset(presetRows({202}, 316, 5), true, -1, 2);
}

} // namespace Vq::Kov3::UI
