#include "dbsession.h"

#include "qxsqldatabase.h"

namespace Vq::Kov3::Dal_QxORM {

DbSession::DbSession()
    : qx::QxSession(qx::QxSqlDatabase::getDatabase())
{
}

DbSession::~DbSession() = default;

} // namespace Vq::Kov3::Dal_QxORM
