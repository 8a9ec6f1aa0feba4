#pragma once

// Stands in for the QxOrm object-relational mapping library and covers only what this program uses.

#include "qxclass.h"
#include "qxcollection.h"
#include "qxdao.h"
#include "qxfactory.h"
#include "qxsession.h"
#include "qxsqldatabase.h"
#include "qxsqlerror.h"
#include "qxsqlquery.h"
