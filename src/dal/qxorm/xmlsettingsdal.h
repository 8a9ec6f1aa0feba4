#pragma once

#include "keyvaluesettingsdal.h"

#include <QMap>
#include <QString>
#include <QVariant>

class QIODevice;

namespace Vq::Kov3::Dal_QxORM {

// Race parameters in an XML file (presets, "QuickStart.xml"): root element
// "SettingsMap", every key a chain of nested elements split at "/", the value
// as the innermost element's text. The store reads an existing file once and
// then works in memory; only save() (or dropping a store that was built on a
// missing file and then changed) writes the file, atomically.
class XmlSettingsDal : public KeyValueSettingsDal
{
public:
    enum class FileMode {
        Update,  // starts from what the file holds
        Replace, // starts empty and never reads the file; only save() writes it
    };

    // Reads the file when it exists (Update); a missing file is not created.
    // Throws VqException when the file cannot be opened or read.
    explicit XmlSettingsDal(const QString &fileName, FileMode mode = FileMode::Update);
    ~XmlSettingsDal() override;

    // Writes the whole map to the file, replacing it in one step.
    // Throws VqException when the file cannot be written; the old file stays.
    void save();

    QString fileName() const { return m_fileName; }
    bool isLoaded() const { return m_loaded; }

    // Whether a key can be written as a chain of elements and read back as the
    // same key: every "/"-separated part is an XML name without a colon, and
    // not the root's name.
    static bool isValidKey(const QString &key);
    // Whether a value can stand as XML text.
    static bool isValidValue(const QString &value);

protected:
    QVector<QPair<QString, QString>> entries() const override;
    void store(const QString &name, const QString &value) override;
    void erase(const QString &name) override;
    void eraseAll() override;
    QVariant value(const QString &name) const override;

private:
    void write(QIODevice &device) const;

    QString m_fileName;
    QMap<QString, QVariant> m_settings;
    bool m_loaded = false;
    bool m_dirty = false;
    bool m_replacing = false;
};

} // namespace Vq::Kov3::Dal_QxORM
