// The preset-file reader on any bytes: the XML settings map and the
// configuration code that names the preset's program.
#include "fuzzsupport.h"
#include "settingsxmlreader.h"

#include <QBuffer>
#include <QByteArray>

using namespace Vq::Kov3::Dal_QxORM;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return 0;
    QMap<QString, QVariant> settings;
    settings.insert(QStringLiteral("Untouched"), 1);
    QString error;
    const bool ok = SettingsXmlReader::read(buffer, settings, error);
    if (!ok) {
        // A refused file changes nothing and says why.
        FUZZ_CHECK(settings.size() == 1 && settings.contains(QStringLiteral("Untouched")));
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        FUZZ_CHECK(!it.key().isEmpty());
        FUZZ_CHECK(!it.key().startsWith(QLatin1Char('/')));
    }
    const QString idConfiguration = settings.value(QStringLiteral("IdConfiguration")).toString();
    const QString idProgram = SettingsXmlReader::programOfConfiguration(idConfiguration);
    FUZZ_CHECK(idProgram.size() <= idConfiguration.size());
    FUZZ_CHECK(!idProgram.contains(QLatin1Char('_')));
    return 0;
}
