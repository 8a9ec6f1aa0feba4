#pragma once

#include "credentialstore.h"

namespace Vq::Kov3::UI {

// The desktop's secret service (Secret Service or KWallet through qtkeychain).
// It never falls back to a file: without a secret service every write fails.
class KeychainCredentialStore : public CredentialStore
{
public:
    explicit KeychainCredentialStore(const QString &service);

    bool write(const QString &key, const QString &secret, QString *errorText) override;
    std::optional<QString> read(const QString &key) override;
    bool remove(const QString &key) override;

    // How long one request may take before it counts as failed.
    static constexpr int TimeoutMs = 5000;

private:
    QString m_service;
};

} // namespace Vq::Kov3::UI
