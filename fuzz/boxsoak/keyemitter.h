#pragma once
// The key emitter as the keypad entry reaches it, for the sanitizer build of
// the box soak, where no application (and so no emitter) exists.
namespace Vq::Kov3::UI {

class KeyEmitter
{
public:
    void clearKeys() { }
};

} // namespace Vq::Kov3::UI
