/*
 * Forwards the cursor's public calls to the RecordsetImpl it owns, which holds the position, the
 * edit state and the field list. The work done here is small: the Seek overloads are brought to
 * one pointer and count, field names are resolved to ordinals, and UpdateFields has its counts
 * compared. Close detaches the implementation but keeps the object, so later calls still reach it
 * and it decides how they end. Apart from Close and IsOpen, the methods use d without a null test.
 */
#include "platform/dao/Recordset.h"

#include "platform/VbError.h"
#include "platform/dao/detail/Connection.h"

namespace dao {

namespace {
// Raised by the by-name accessors when a name was not found because the recordset is closed.
[[noreturn]] void closedRecordset()
{
    throw VbError(VbErr::DbInvalidOperation);
}
} // namespace

Recordset::Recordset(std::unique_ptr<detail::RecordsetImpl> impl) : d(std::move(impl)) {}
// Defaulted here and not in the header, because unique_ptr needs the complete RecordsetImpl to
// delete it.
Recordset::~Recordset() = default;

void Recordset::Close()
{
    if (d)
        d->detach();
}

bool Recordset::IsOpen() const
{
    return d && d->isOpen();
}

QString Recordset::Name() const
{
    return d->name();
}

QString Recordset::Index() const
{
    return d->index();
}

void Recordset::setIndex(const QString &name)
{
    d->setIndex(name);
}

void Recordset::Seek(const QString &comparison, std::span<const QVariant> keys)
{
    d->seek(comparison, keys.data(), keys.size());
}

void Recordset::Seek(const QString &comparison, const QVariantList &keys)
{
    // The keys are passed as a pointer into the caller's list, without a copy made here.
    d->seek(comparison, keys.constData(), size_t(keys.size()));
}

void Recordset::Seek(const QString &comparison, std::initializer_list<QVariant> keys)
{
    d->seek(comparison, keys.begin(), keys.size());
}

QVariant Recordset::FieldValue(int ordinal, const QVariant &value) const
{
    return d->fieldValue(ordinal, value);
}

bool Recordset::UpdateFields(std::span<const QVariant> keys, std::span<const int> ordinals,
                             std::span<const QVariant> values, QVariant *stored, int64_t place)
{
    // The two spans are paired by position, so a differing count, say 3 ordinals with 2 values, is
    // refused before anything reaches the implementation. The number of keys is not checked here.
    if (ordinals.size() != values.size())
        throw VbError(VbErr::InvalidProcedureCall);
    return d->updateFields(keys, ordinals, values, stored, place);
}

bool Recordset::NoMatch() const
{
    return d->noMatch();
}

void Recordset::MoveFirst()
{
    d->moveFirst();
}

void Recordset::MoveLast()
{
    d->moveLast();
}

void Recordset::MoveNext()
{
    d->moveNext();
}

void Recordset::MovePrevious()
{
    d->movePrevious();
}

bool Recordset::Bof() const
{
    return d->bof();
}

bool Recordset::Eof() const
{
    return d->eof();
}

int32_t Recordset::RecordCount() const
{
    return d->recordCount();
}

void Recordset::AddNew()
{
    d->addNew();
}

void Recordset::Edit()
{
    d->edit();
}

void Recordset::Update()
{
    d->update();
}

void Recordset::CancelUpdate()
{
    d->cancelUpdate();
}

void Recordset::Delete()
{
    d->remove();
}

EditModeEnum Recordset::EditMode() const
{
    return d->editMode();
}

QVariant Recordset::value(const QString &name) const
{
    const int at = d->fieldIndex(name);
    // A negative index may mean a closed recordset as well as an unknown name. The open state is
    // asked first, so that a closed one gives DbInvalidOperation and not a misleading
    // DbItemNotFound.
    if (at < 0) {
        if (!d->isOpen())
            closedRecordset();
        throw VbError(VbErr::DbItemNotFound, VbError::standardDescription(VbErr::DbItemNotFound) +
                                                 QStringLiteral(" (") + name + QLatin1Char(')'));
    }
    return d->value(at);
}

QVariant Recordset::value(int ordinal) const
{
    return d->value(ordinal);
}

void Recordset::setValue(const QString &name, const QVariant &value)
{
    const int at = d->fieldIndex(name);
    // Told apart as in value(name): closed first, then unknown, with the name added to the error
    // text. Nothing is written in either case.
    if (at < 0) {
        if (!d->isOpen())
            closedRecordset();
        throw VbError(VbErr::DbItemNotFound, VbError::standardDescription(VbErr::DbItemNotFound) +
                                                 QStringLiteral(" (") + name + QLatin1Char(')'));
    }
    d->setValue(at, value);
}

void Recordset::setValue(int ordinal, const QVariant &value)
{
    d->setValue(ordinal, value);
}

uint64_t Recordset::TableVersion() const
{
    return d->tableVersion();
}

int Recordset::FieldCount() const
{
    // Counted from the implementation's field list, the same one Fields returns by reference.
    return int(d->fields().size());
}

const std::vector<FieldDef> &Recordset::Fields() const
{
    return d->fields();
}

int Recordset::FieldIndex(const QString &name) const
{
    return d->fieldIndex(name);
}

} // namespace dao
