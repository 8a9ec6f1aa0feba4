#pragma once

namespace Vq::Kov3::UI {

// Registers the creatable types of "veltrano.Kov3" 1.0, in their fixed order,
// and the "Style" singleton of "veltrano.Orvix" 1.0.
void registerQmlTypes();

// The types that Application::init adds to the same module.
void registerInitQmlTypes();

} // namespace Vq::Kov3::UI
