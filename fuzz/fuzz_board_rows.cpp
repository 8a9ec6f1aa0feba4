// The reader of board-row documents (race parameter, files, the mirroring
// link): any bytes are refused or give rows inside the board's ranges.
#include "exchangerecords.h"
#include "fuzzsupport.h"

#include <QSet>

#include <exception>

using namespace Vq::Kov3::UI;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const QList<Exchange::BoardRowRecord> rows = Exchange::readBoardRowsMessage(bytes);
        FUZZ_CHECK(rows.size() <= Exchange::MaxBoardRows);
        QSet<QString> ids;
        for (const Exchange::BoardRowRecord &row : rows) {
            FUZZ_CHECK(row.rowIndex >= 0 && row.rowIndex <= Exchange::MaxBoardRowIndex);
            FUZZ_CHECK(row.displayboardIndex >= 0 && row.displayboardIndex <= Exchange::MaxCatalogueId);
            FUZZ_CHECK(!row.id.isEmpty());
            FUZZ_CHECK(!ids.contains(row.id.toLower()));
            ids.insert(row.id.toLower());
            // What is read is written back and read again to the same rows.
            FUZZ_CHECK(Exchange::readBoardRows({Exchange::boardRowJson(row)}).first().rowIndex == row.rowIndex);
        }
    } catch (const std::exception &) {
    }
    return 0;
}
