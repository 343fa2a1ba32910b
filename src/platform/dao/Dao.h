// The database layer in one include: Database, Recordset and the definitions.
#pragma once

#include "platform/dao/DaoTypes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
