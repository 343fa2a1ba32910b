// One commit for the many writes of an operation on a project database.
#pragma once

#include "platform/dao/Database.h"

// Groups the many writes of one operation (moving systems or rows, a paste,
// a drawing save, recalculate-all) into one commit instead of one per write.
// What was written before a failure stays written, as with single writes:
// the group is committed on every way out, never rolled back.
class WriteGroup
{
public:
    explicit WriteGroup(dao::Database *db) : m_db(db)
    {
        if (m_db && !m_db->ReadOnly())
            m_db->BeginTrans();
        else
            m_db = nullptr;
    }
    ~WriteGroup()
    {
        if (!m_db)
            return;
        try {
            m_db->CommitTrans();
        } catch (...) {
        }
    }
    WriteGroup(const WriteGroup &) = delete;
    WriteGroup &operator=(const WriteGroup &) = delete;

private:
    dao::Database *m_db;
};
