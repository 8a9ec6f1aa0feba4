#pragma once

namespace Vq::Kov3::Entities {

// Registers the entity types, their pointer and list types (also under the
// alias names "EntityPtr<X>" and "EntityList<X>" used by queued calls), the
// optional column types with their conversions to and from the plain type,
// and the short "Kov3Enum::<Enumeration>" names. Safe to call more than once.
void registerMetaTypes();

} // namespace Vq::Kov3::Entities
