#pragma once

#include <QString>

#include <optional>

namespace Vq::Kov3::UI {

// Where secrets (the Wi-Fi passwords) are kept: never in the settings, the
// race files or the log. A secret the store refuses is kept nowhere else.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    // False when the store did not keep the secret; errorText then says why
    // (it never contains the secret).
    virtual bool write(const QString &key, const QString &secret, QString *errorText) = 0;
    // The secret, or nothing when none is stored or the store cannot be read.
    virtual std::optional<QString> read(const QString &key) = 0;
    // True when no secret is left under the key.
    virtual bool remove(const QString &key) = 0;
};

} // namespace Vq::Kov3::UI
