#pragma once

#include "credentialstore.h"
#include "raceparameters.h"
#include "volumesource.h"

#include <QMap>
#include <QtGlobal>
#include <QStringList>

namespace HardwareFakes {

// Every message printed while a test runs, still passed on to the usual output.
inline QStringList &capturedMessages()
{
    static QStringList messages;
    return messages;
}

inline void installMessageCapture()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        capturedMessages() << message;
        if (previous)
            previous(type, context, message);
    });
}

using namespace Vq::Kov3::UI;

// An in-memory secret store; it can be told to refuse every write.
class MemoryCredentialStore : public CredentialStore
{
public:
    explicit MemoryCredentialStore(QMap<QString, QString> *secrets, bool refuse = false)
        : m_secrets(secrets)
        , m_refuse(refuse)
    {
    }

    bool write(const QString &key, const QString &secret, QString *errorText) override
    {
        if (m_refuse) {
            if (errorText)
                *errorText = QStringLiteral("refused by the test store");
            return false;
        }
        m_secrets->insert(key, secret);
        return true;
    }
    std::optional<QString> read(const QString &key) override
    {
        const auto it = m_secrets->constFind(key);
        if (it == m_secrets->cend())
            return std::nullopt;
        return *it;
    }
    bool remove(const QString &key) override
    {
        m_secrets->remove(key);
        return true;
    }

private:
    QMap<QString, QString> *m_secrets;
    bool m_refuse;
};

// Drives and volumes the test sets by hand.
class FakeVolumeSource : public VolumeSource
{
public:
    explicit FakeVolumeSource(QStringList *roots, QVector<VolumeInfo> *volumes)
        : m_roots(roots)
        , m_volumes(volumes)
    {
    }
    QVector<VolumeInfo> mountedVolumes() const override { return *m_volumes; }
    QStringList driveRoots() const override { return *m_roots; }

private:
    QStringList *m_roots;
    QVector<VolumeInfo> *m_volumes;
};

// Race parameters as key/value rows, remembering the order of writing.
class MemoryParameterStore : public ParameterStore
{
public:
    QMap<QString, QString> rows;
    QStringList order;

    QVariant read(const QString &key) override
    {
        const auto it = rows.constFind(key);
        return it == rows.cend() ? QVariant() : QVariant(*it);
    }
    void write(const QString &key, const QString &value) override
    {
        rows.insert(key, value);
        order << key;
    }
};

} // namespace HardwareFakes
