#include "keychaincredentialstore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace Vq::Kov3::UI {

namespace {

// Runs one keychain job to its end (or the time-out) and gives its error;
// the job deletes itself, also when it ends after the time-out.
// The answer is taken only while the caller waits: the connection ends with
// the local loop, so a late answer touches nothing of the caller's.
QKeychain::Error runKeychainJob(QKeychain::Job *job, QString *errorText,
                                const std::function<void(QKeychain::Job *)> &onFinished = {})
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QEventLoop loop;
    QKeychain::Error error = QKeychain::OtherError;
    QString text = QStringLiteral("no answer from the secret service");
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *finished) {
        error = finished->error();
        text = finished->errorString();
        if (onFinished && error == QKeychain::NoError)
            onFinished(finished);
        loop.quit();
    });
    QTimer::singleShot(KeychainCredentialStore::TimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (errorText)
        *errorText = text;
    return error;
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(const QString &service)
    : m_service(service)
{
}

bool KeychainCredentialStore::write(const QString &key, const QString &secret, QString *errorText)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    return runKeychainJob(job, errorText) == QKeychain::NoError;
}

std::optional<QString> KeychainCredentialStore::read(const QString &key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    QString secret;
    QString errorText;
    const QKeychain::Error error = runKeychainJob(job, &errorText, [&secret](QKeychain::Job *finished) {
        secret = static_cast<QKeychain::ReadPasswordJob *>(finished)->textData();
    });
    if (error != QKeychain::NoError)
        return std::nullopt;
    return secret;
}

bool KeychainCredentialStore::remove(const QString &key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const QKeychain::Error error = runKeychainJob(job, nullptr);
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

} // namespace Vq::Kov3::UI
