// Precompiled for the layers and tests that speak SQL.
#pragma once

#include "core.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
