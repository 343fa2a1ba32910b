#include "project/WriteGroup.h"

#include "platform/VbError.h"
#include "platform/dao/Database.h"
#include "project/clsBukkenData.h"

#include <QDebug>

#include <utility>

WriteGroup::WriteGroup(clsBukkenData &project)
    : m_project(project), m_uncaught(std::uncaught_exceptions())
{
    dao::Database *db = project.Database();
    if (db && !db->ReadOnly()) {
        db->BeginTrans();
        m_db = db;
    }
}

WriteGroup::~WriteGroup() noexcept(false)
{
    if (!m_db)
        return;
    if (std::uncaught_exceptions() == m_uncaught) {
        Commit();
        return;
    }
    try {
        Commit();
    } catch (const std::exception &e) {
        qWarning().noquote() << "the writes of a failed operation were not committed:" << e.what();
    }
}

void WriteGroup::Commit()
{
    dao::Database *db = std::exchange(m_db, nullptr);
    if (!db)
        return;
    try {
        db->CommitTrans();
    } catch (const VbError &failed) {
        // The commit's error is the one raised. Putting the project back in
        // step with what is stored can fail on the same disk; its own error
        // would only hide the first. The project may then read what is not
        // stored until it is opened again, and whoever reports the commit's
        // error says so too.
        bool readBack = true;
        try {
            if (db->InTransaction())
                db->Rollback();
            m_project.RebuildCaches();
        } catch (const VbError &recovery) {
            qWarning().nospace().noquote() << "after a commit that failed (" << failed.what()
                                           << "), the project could not be read back as stored: "
                                           << recovery.what();
            readBack = false;
        }
        Q_EMIT m_project.WritesUndone();
        if (readBack)
            throw;
        throw VbError(
            failed.number(),
            failed.description() +
                QStringLiteral("\n\nこの操作による変更は保存されず、この操作の前の内容が保存されています。"
                               "保存されている内容を読み直すこともできなかったため、画面の表示は"
                               "保存されている内容と異なる可能性があります。上書き保存してから"
                               "ファイルを開き直し、内容を確認してください。"));
    }
}
