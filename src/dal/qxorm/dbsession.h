#pragma once

#include "qxsession.h"

namespace Vq::Kov3::Dal_QxORM {

// The transaction scope on the calling thread's connection. Call commit() at
// the end of the scope; leaving it otherwise rolls back.
class DbSession : public qx::QxSession
{
public:
    DbSession();
    ~DbSession() override;
};

} // namespace Vq::Kov3::Dal_QxORM
