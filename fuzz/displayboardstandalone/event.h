#pragma once

namespace Vq::Kov3::Entities {
class Event
{
};
} // namespace Vq::Kov3::Entities
