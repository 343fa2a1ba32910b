// What the input-item label helpers of modPublic read of the open project.
//
// The project data object lives in a library above this one, so the helpers
// reach it through this interface: start-up installs an adapter over the open
// document (LabelProjectOf below), tests install a small fake. A helper
// called with none installed is a programmer error (soft assert) and behaves
// as with no project open (units 0, no labels, no rows).
#pragma once

#include "platform/ScopedInstall.h"

#include <QString>

#include <cstdint>

namespace dao {
class Database;
}

namespace modPublic {

class LabelProject
{
public:
    virtual ~LabelProject() = default;

    // Units of the project: 0 Pa / m, otherwise mmH2O / mm.
    virtual int32_t AturyokuTaniBangou() = 0;
    virtual int32_t KancyouTaniBangou() = 0;
    // The permitted aspect ratio of rectangular ducts.
    virtual double AsupekutoHi() = 0;
    // The type number of row (K, M); 0 for a blank or missing row.
    virtual int32_t KyokubuTeikouBangou(int32_t K, int32_t M) = 0;
    // The value row (K, M) gives item (j, i); -1 when not entered.
    virtual double KyokubuTeikouNyuuryokuchi(int32_t K, int32_t M, int32_t j, int32_t i) = 0;
    // The label of item (j, i) of a type; with a row (K, M > 0) in the row's
    // context, where an item excluded by the row's choices reads "".
    virtual QString NyuuryokuKoumoku(int32_t typeNumber, int32_t j, int32_t i, int32_t K = 0,
                                     int32_t M = 0) = 0;
    // The name of the type's coefficient table, "" when it has none.
    virtual QString KeisuuTableName(int32_t typeNumber) = 0;
    // The open project's database (nullptr when none) and a table test on it.
    virtual dao::Database *Database() = 0;
    virtual bool TableExists(const QString &tableName) = 0;
};

// The project the helpers read; nullptr (after a soft assert) when none is installed.
LabelProject *labelProject();
// Installs the project (nullptr removes it); returns the one it replaces.
LabelProject *setLabelProject(LabelProject *project);

// A project installed for as long as the object lives; the one it replaced
// comes back when it ends (a run on a project of its own: a test).
using ScopedLabelProject = zel::ScopedInstall<LabelProject, setLabelProject>;

// Whether an input item's label names the symbol (trimmed): ";" names the
// first item with a choice list; a label with a choice list names a symbol
// only whole, since its choice texts may hold any letter; any other label
// names the symbols it holds. The calculation finds items by this rule too.
bool LabelNamesSymbol(const QString &label, const QString &symbol);

// The coordinates (item j, i) of a type's first input item, j = 0..3 then
// i = 0..3, whose label names the symbol; -1, -1 when the type has none
// (and, after a soft assert, when no project is installed).
void Get_NyuuryokuKoumokuIchi(int32_t typeNumber, const QString &symbol, int32_t &j, int32_t &i);

// An adapter over a pointer to the open project object (the program's
// gBukkenData), re-read at every call so that it follows the document as it
// is replaced. Instantiated where the project object's class is known:
//   static modPublic::LabelProjectOf<clsBukkenData> adapter(gBukkenData);
//   modPublic::setLabelProject(&adapter);
template <typename Project> class LabelProjectOf final : public LabelProject
{
public:
    explicit LabelProjectOf(Project *&current) : m_current(current) {}

    int32_t AturyokuTaniBangou() override { return m_current ? m_current->AturyokuTaniBangou() : 0; }
    int32_t KancyouTaniBangou() override { return m_current ? m_current->KancyouTaniBangou() : 0; }
    double AsupekutoHi() override { return m_current ? m_current->AsupekutoHi() : 0; }
    int32_t KyokubuTeikouBangou(int32_t K, int32_t M) override
    {
        return m_current ? m_current->KyokubuTeikouBangou(K, M) : 0;
    }
    double KyokubuTeikouNyuuryokuchi(int32_t K, int32_t M, int32_t j, int32_t i) override
    {
        return m_current ? m_current->KyokubuTeikouNyuuryokuchi(K, M, j, i) : -1;
    }
    QString NyuuryokuKoumoku(int32_t typeNumber, int32_t j, int32_t i, int32_t K, int32_t M) override
    {
        return m_current ? m_current->NyuuryokuKoumoku(typeNumber, j, i, K, M) : QString();
    }
    QString KeisuuTableName(int32_t typeNumber) override
    {
        if (!m_current)
            return {};
        QString symbol;
        bool kensetusyou = false;
        return m_current->KeisuuTableName(typeNumber, symbol, kensetusyou);
    }
    dao::Database *Database() override { return m_current ? m_current->Database() : nullptr; }
    bool TableExists(const QString &tableName) override
    {
        return m_current ? m_current->TableExists(tableName) : false;
    }

private:
    Project *&m_current;
};

} // namespace modPublic
