#include "tone.h"

#include <QDebug>
#include <QLibrary>
#include <QMutex>
#include <QThread>
#include <QtMath>

#include <vector>

namespace Vq::Kov3::UI {

namespace {

// The few entry points of libasound that a blocking PCM write needs; the
// library is looked up at run time so that it is no build dependency.
struct Alsa
{
    using Open = int (*)(void **pcm, const char *name, int stream, int mode);
    using SetParams = int (*)(void *pcm, int format, int access, unsigned channels, unsigned rate, int softResample,
                              unsigned latencyUs);
    using WriteI = long (*)(void *pcm, const void *buffer, unsigned long frames);
    using Drain = int (*)(void *pcm);
    using Close = int (*)(void *pcm);
    using Nonblock = int (*)(void *pcm, int nonblock);

    Open open = nullptr;
    SetParams setParams = nullptr;
    WriteI writei = nullptr;
    Drain drain = nullptr;
    Close close = nullptr;
    Nonblock nonblock = nullptr;

    bool usable() const { return open && setParams && writei && drain && close && nonblock; }
};

// Values of the library's public enumerations.
constexpr int StreamPlayback = 0;
constexpr int OpenNonblock = 1;
constexpr int FormatS16LE = 2;
constexpr int AccessRwInterleaved = 3;
constexpr unsigned SampleRate = 44100;

const Alsa &alsa()
{
    static const Alsa functions = [] {
        Alsa f;
        QLibrary library(QStringLiteral("asound"), 2);
        if (!library.load())
            return f;
        f.open = reinterpret_cast<Alsa::Open>(library.resolve("snd_pcm_open"));
        f.setParams = reinterpret_cast<Alsa::SetParams>(library.resolve("snd_pcm_set_params"));
        f.writei = reinterpret_cast<Alsa::WriteI>(library.resolve("snd_pcm_writei"));
        f.drain = reinterpret_cast<Alsa::Drain>(library.resolve("snd_pcm_drain"));
        f.close = reinterpret_cast<Alsa::Close>(library.resolve("snd_pcm_close"));
        f.nonblock = reinterpret_cast<Alsa::Nonblock>(library.resolve("snd_pcm_nonblock"));
        return f;
    }();
    return functions;
}

bool playOnAlsa(int frequencyHz, int durationMs)
{
    const Alsa &a = alsa();
    if (!a.usable())
        return false;
    void *pcm = nullptr;
    // Opened without blocking: a device held by another program must not
    // stall the caller; the writes then block as usual.
    if (a.open(&pcm, "default", StreamPlayback, OpenNonblock) < 0 || !pcm)
        return false;
    bool played = false;
    if (a.nonblock(pcm, 0) >= 0 && a.setParams(pcm, FormatS16LE, AccessRwInterleaved, 1, SampleRate, 1, 50000) >= 0) {
        const size_t frames = size_t(qint64(SampleRate) * durationMs / 1000);
        std::vector<qint16> samples(frames);
        const double step = 2.0 * M_PI * frequencyHz / SampleRate;
        for (size_t i = 0; i < frames; ++i)
            samples[i] = qint16(std::sin(step * double(i)) * 8000.0);
        played = a.writei(pcm, samples.data(), frames) >= 0;
        a.drain(pcm);
    }
    a.close(pcm);
    return played;
}

} // namespace

bool Tone::isSilenced()
{
    return !qEnvironmentVariableIsEmpty("ORVIX_SILENT");
}

void Tone::play(int frequencyHz, int durationMs)
{
    if (isSilenced() || durationMs <= 0)
        return;
    // One tone at a time, as from the device's single buzzer.
    static QMutex deviceMutex;
    QMutexLocker locker(&deviceMutex);
    if (frequencyHz > 0 && playOnAlsa(frequencyHz, durationMs))
        return;
    QThread::msleep(ulong(durationMs));
}

} // namespace Vq::Kov3::UI
