// Precompiled for the layers and tests that speak SQL.
#pragma once

#include "orvix_pch_core.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
