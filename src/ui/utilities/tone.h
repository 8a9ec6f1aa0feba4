#pragma once

namespace Vq::Kov3::UI {

// Our stand-in for the device's tone function. It plays a sine tone on the
// desktop's ALSA "default" device when the sound library can be loaded at run
// time and a device opens; otherwise it waits the tone's length in silence.
// The environment variable ORVIX_SILENT (any non-empty value) skips both, so
// that test runs never make noise or wait.
class Tone
{
public:
    // Blocks for about durationMs. Safe from any thread.
    static void play(int frequencyHz, int durationMs);
    static bool isSilenced();
};

} // namespace Vq::Kov3::UI
