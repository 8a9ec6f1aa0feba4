// Precompiled for the test executables. Qt Test's own headers stay out: they
// read the test's folders from its compile definitions, which differ from
// test to test and would make one header unusable for the others.
#pragma once

#include "orvix_pch_sql.h"

#include <QTemporaryDir>
