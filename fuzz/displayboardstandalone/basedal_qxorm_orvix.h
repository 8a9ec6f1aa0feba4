#pragma once

// No database in this test: a worker's connection has nothing to close.
namespace Vq::Kov3::Dal_QxORM {
inline void closeThreadConnection()
{
}
} // namespace Vq::Kov3::Dal_QxORM
