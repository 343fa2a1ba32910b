#include "project/WriteGroup.h"

#include "platform/MsgBoxCall.h"
#include "platform/ToldError.h"
#include "platform/VbError.h"
#include "platform/dao/Database.h"
#include "project/clsBukkenData.h"

#include <QDebug>

#include <utility>

namespace {

const QString NotReadBack =
    QStringLiteral("\n\nこの操作による変更は保存されず、この操作の前の内容が保存されています。"
                   "保存されている内容を読み直すこともできなかったため、画面の表示は"
                   "保存されている内容と異なる可能性があります。上書き保存してから"
                   "ファイルを開き直し、内容を確認してください。");

} // namespace

WriteGroup::WriteGroup(clsBukkenData &project)
    : m_project(project), m_uncaught(std::uncaught_exceptions())
{
    dao::Database *db = project.Database();
    if (db && !db->ReadOnly()) {
        m_outermost = !db->InTransaction();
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
        commit(true);
    } catch (const std::exception &) {
        // Logged, and told where the user must know of it, by commit.
    }
}

void WriteGroup::Commit()
{
    commit(false);
}

void WriteGroup::commit(bool errorInFlight)
{
    dao::Database *db = std::exchange(m_db, nullptr);
    if (!db)
        return;
    try {
        db->CommitTrans();
    } catch (const VbError &failed) {
        // The commit's error is the one raised. The error on its way already
        // is the one the user is told of; what the group wrote is lost with
        // the commit, and the log says what it was.
        if (errorInFlight)
            db->LogUncommittedWrites(QStringLiteral("the commit of an operation that an error stopped"), failed);
        const QString note = ReadBackAsStored(m_project, failed);
        Q_EMIT m_project.WritesUndone();
        if (note.isEmpty())
            throw;
        const VbError told(failed.number(), failed.description() + note);
        // The error on its way cannot carry this: the user is told now, once
        // the transaction is over, so that no write made while the message
        // is up joins it. Inside another transaction, the store that ends it
        // reads the project back and tells what it finds.
        if (errorInFlight && m_outermost)
            ui::MsgBox(told.description(), ui::vbOKOnly | ui::vbCritical);
        throw told;
    }
}

QString WriteGroup::ReadBackAsStored(clsBukkenData &project, const std::exception &failed)
{
    dao::Database *db = project.Database();
    try {
        if (db && db->InTransaction())
            db->Rollback();
        project.RebuildCaches();
        return QString();
    } catch (const std::exception &recovery) {
        qWarning().nospace().noquote() << "after a commit that failed (" << failed.what()
                                       << "), the project could not be read back as stored: "
                                       << recovery.what();
        return NotReadBack;
    }
}

void StoreAllOrNothing(clsBukkenData &project, const QString &what, const std::function<void()> &work)
{
    dao::Database *db = project.Database();
    const bool changed = project.Changed();
    try {
        db->BeginTrans();
        work();
        db->CommitTrans();
    } catch (const VbError &e) {
        const QString notReadBack = WriteGroup::ReadBackAsStored(project, e);
        project.setChanged(changed);
        // A store inside the work told already what was not stored.
        if (dynamic_cast<const ui::ToldError *>(&e))
            throw;
        throw ui::ToldError(
            e, what + QStringLiteral("中にエラーが発生しました。変更は保存されていません。\r\n") +
                   e.description() + notReadBack);
    } catch (const std::exception &e) {
        // Whatever stopped the work (memory that ran out, for one), nothing
        // of it stays, and later writes are not left waiting in a
        // transaction that never ends; the error goes on as it is.
        WriteGroup::ReadBackAsStored(project, e);
        project.setChanged(changed);
        throw;
    }
}

void StoreAllOrNothing(clsBukkenData &project, const QString &what, const std::function<void()> &work,
                       const std::function<void()> &showStored)
{
    try {
        StoreAllOrNothing(project, what, work);
    } catch (const std::exception &) {
        showStored();
        throw;
    }
}

bool AllOrNothing(clsBukkenData &project, const QString &what, const std::function<void()> &work)
{
    try {
        StoreAllOrNothing(project, what, work);
        return true;
    } catch (const ui::ToldError &e) {
        ui::MsgBox(e.told(), ui::vbOKOnly | ui::vbCritical);
        return false;
    }
}
