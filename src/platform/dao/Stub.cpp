// Placeholder bodies while the engine is written; every call reports that it
// is not available yet.
#include "platform/VbError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace dao {
namespace detail {
struct Connection
{
};
// Empty, but it must be a complete type here: the unique_ptr in Recordset deletes it from the
// constructor and destructor defined below.
struct RecordsetImpl
{
};
} // namespace detail

namespace {
// Being noreturn, it lets the bodies below that should give a value, or even a reference, end
// without a return statement. Callers see a VbError with DbEngineError.
[[noreturn]] void notYet()
{
    throw VbError(VbErr::DbEngineError, QStringLiteral("not implemented"));
}
} // namespace

// A linear search that gives the position of the first field with exactly this name, or -1. The
// comparison heeds case: with fields "Id" and "Name", "Name" gives 1 and "name" gives -1. Unlike
// the engine calls it works fully, since it needs only the definition itself.
int TableDef::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name == name)
            return int(i);
    return -1;
}
// Searches as fieldIndex does, over Indexes: first exact match, -1 when none or when the list is
// empty.
int TableDef::indexIndex(const QString &name) const
{
    for (size_t i = 0; i < Indexes.size(); ++i)
        if (Indexes[i].Name == name)
            return int(i);
    return -1;
}

// Create and Open both throw before a Database exists, so a caller gets the error from them and
// never a null pointer.
std::unique_ptr<Database> Database::Create(const QString &, const QString &)
{
    notYet();
}
std::unique_ptr<Database> Database::Open(const QString &, bool, bool)
{
    notYet();
}
Database::Database(std::shared_ptr<detail::Connection> c) : m_conn(std::move(c)) {}
Database::~Database() = default;
// Does nothing and does not throw, so that clean-up code can call it at any time; IsOpen answers
// false to match.
void Database::Close() {}
bool Database::IsOpen() const
{
    return false;
}
QString Database::Name() const
{
    notYet();
}
QString Database::Locale() const
{
    notYet();
}
bool Database::ReadOnly() const
{
    notYet();
}
bool Database::Exclusive() const
{
    notYet();
}
std::vector<TableDef> Database::TableDefs() const
{
    notYet();
}
bool Database::TableExists(const QString &) const
{
    notYet();
}
TableDef Database::GetTableDef(const QString &) const
{
    notYet();
}
void Database::CreateTable(const TableDef &)
{
    notYet();
}
void Database::DeleteTable(const QString &)
{
    notYet();
}
void Database::AppendField(const QString &, const FieldDef &)
{
    notYet();
}
void Database::DeleteField(const QString &, const QString &)
{
    notYet();
}
void Database::CreateIndex(const QString &, const IndexDef &)
{
    notYet();
}
void Database::DeleteIndex(const QString &, const QString &)
{
    notYet();
}
// OpenTable and OpenSql throw as well, so neither hands out a Recordset.
std::unique_ptr<Recordset> Database::OpenTable(const QString &)
{
    notYet();
}
std::unique_ptr<Recordset> Database::OpenSql(const QString &, const QVariantList &)
{
    notYet();
}
void Database::BeginTrans()
{
    notYet();
}
void Database::CommitTrans()
{
    notYet();
}
void Database::Rollback()
{
    notYet();
}
// Throws too, where false might be taken for a real answer about the transaction.
bool Database::InTransaction() const
{
    notYet();
}

Recordset::Recordset(std::unique_ptr<detail::RecordsetImpl> impl) : d(std::move(impl)) {}
Recordset::~Recordset() = default;
// As with Database, closing is a quiet no-op and IsOpen is false, while the other cursor calls end
// in notYet.
void Recordset::Close() {}
bool Recordset::IsOpen() const
{
    return false;
}
QString Recordset::Name() const
{
    notYet();
}
bool Recordset::IsTable() const
{
    notYet();
}
QString Recordset::Index() const
{
    notYet();
}
void Recordset::setIndex(const QString &)
{
    notYet();
}
void Recordset::Seek(const QString &, std::span<const QVariant>)
{
    notYet();
}
// Both this overload and the next wrap their keys in a span and call the span overload, so the
// error is raised in one place. The span only views the caller's keys, which outlive the call.
void Recordset::Seek(const QString &c, const QVariantList &k)
{
    Seek(c, std::span<const QVariant>(k.constData(), size_t(k.size())));
}
void Recordset::Seek(const QString &c, std::initializer_list<QVariant> k)
{
    Seek(c, std::span<const QVariant>(k.begin(), k.size()));
}
bool Recordset::NoMatch() const
{
    notYet();
}
void Recordset::MoveFirst()
{
    notYet();
}
void Recordset::MoveLast()
{
    notYet();
}
void Recordset::MoveNext()
{
    notYet();
}
void Recordset::MovePrevious()
{
    notYet();
}
bool Recordset::Bof() const
{
    notYet();
}
bool Recordset::Eof() const
{
    notYet();
}
int32_t Recordset::RecordCount() const
{
    notYet();
}
void Recordset::AddNew()
{
    notYet();
}
void Recordset::Edit()
{
    notYet();
}
void Recordset::Update()
{
    notYet();
}
void Recordset::CancelUpdate()
{
    notYet();
}
void Recordset::Delete()
{
    notYet();
}
EditModeEnum Recordset::EditMode() const
{
    notYet();
}
QVariant Recordset::value(const QString &) const
{
    notYet();
}
QVariant Recordset::value(int) const
{
    notYet();
}
void Recordset::setValue(const QString &, const QVariant &)
{
    notYet();
}
void Recordset::setValue(int, const QVariant &)
{
    notYet();
}
int Recordset::FieldCount() const
{
    notYet();
}
// No vector is needed to refer to, because notYet leaves by exception.
const std::vector<FieldDef> &Recordset::Fields() const
{
    notYet();
}
// Throws even for an unknown name, so -1 is not returned here, unlike TableDef::fieldIndex above.
int Recordset::FieldIndex(const QString &) const
{
    notYet();
}
} // namespace dao
