// The workbook reader on any file: open it, then read every cell it kept.
#include "fuzzsupport.h"
#include "workbookreader.h"

using namespace Vq::Kov3::UI;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Real imports are larger; a few megabytes reach every part of the reader.
    if (size > 4 * 1024 * 1024)
        return 0;
    WorkbookReader reader;
    const bool opened = reader.openData(reinterpret_cast<const char *>(data), qint64(size));
    if (!opened) {
        FUZZ_CHECK(!reader.errorString().isEmpty());
        FUZZ_CHECK(reader.cellCount() == 0 && reader.sheetNames().isEmpty());
        return 0;
    }
    FUZZ_CHECK(!reader.sheetNames().isEmpty());
    FUZZ_CHECK(reader.cellCount() <= WorkbookReader::MaxCells);
    FUZZ_CHECK(reader.lastRow() <= WorkbookReader::MaxRows);
    int seen = 0;
    reader.visitCells([&](int row, int column, const WorkbookReader::Cell &cell) {
        FUZZ_CHECK(row >= 1 && row <= reader.lastRow());
        FUZZ_CHECK(column >= 1 && column <= reader.lastColumn());
        FUZZ_CHECK(cell.value.isValid());
        FUZZ_CHECK(!cell.isDateTime || cell.dateTime.isValid());
        cell.value.toString();
        ++seen;
    });
    FUZZ_CHECK(seen == reader.cellCount());
    return 0;
}
