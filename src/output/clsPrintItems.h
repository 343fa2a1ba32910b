// The print items of one output run: the cover, the system diagram, the
// resistance calculation sheet and the input check list. The print dialog
// adds one item per ticked output box; SetData then deletes the template
// sheets of the kinds not chosen and runs the items in order, with a
// progress report and a cancel point before each. An item that fails is
// reported and the next one still runs.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PrintItemBase;
class VbError;
class clsBukkenData;
class clsPelmoExBook;
class clsPrintItems;

enum PrintItemKind : int32_t {
    PrintItemKind表紙 = 1,
    PrintItemKind系統図 = 2,
    PrintItemKind抵抗計算書 = 3,
    PrintItemKind入力チェック = 4,
};

class clsPrintItem
{
public:
    void Init(clsPrintItems *parent, int32_t kind);
    void Term();

    clsPrintItems *Parent() const { return m_parent; }
    int32_t Kind() const { return m_kind; }
    int32_t Index() const;
    // The kind's display name; empty for a kind without a class.
    QString Name() const;
    static QString NameOf(int32_t kind);
    // Runs the kind's class; its errors (VbError) reach the caller.
    void SetData(clsPelmoExBook &book);
    // The kind's class made and bound to the collection and the book (its
    // Init); none for a kind without a class.
    std::unique_ptr<PrintItemBase> MakeWriter(clsPelmoExBook &book) const;

private:
    clsPrintItems *m_parent = nullptr;
    int32_t m_kind = 0;
};

class clsPrintItems : public QObject
{
    Q_OBJECT

public:
    clsPrintItems();
    ~clsPrintItems() override;

    // The project the items read and the systems they print, in the order of
    // the print dialog's list (only the rows selected there).
    void Init(clsBukkenData *project = nullptr, std::vector<int32_t> systems = {});
    void Term();
    clsBukkenData &Project() const;
    const std::vector<int32_t> &Systems() const { return m_systems; }

    std::vector<clsPrintItem *> ItemEnum() const;
    // Error 5 when there is no item of that kind.
    clsPrintItem *Item(int32_t kind) const;
    void Clear();
    int32_t Count() const { return int32_t(m_items.size()); }
    // Error 9 outside 1..Count.
    clsPrintItem *ItemByIndex(int32_t index) const;
    bool Exists(int32_t kind) const { return IndexOfKey(kind) != 0; }
    // Error 457 when the kind is present already.
    clsPrintItem *Add(int32_t kind);
    int32_t IndexOfKey(int32_t kind) const;
    void MoveItem(int32_t kind, int32_t position);
    void Remove(int32_t kind);
    void RemoveAt(int32_t index);
    void RaiseCancelStatus(bool &cancel);

    // True when every item was run (also when some failed); false when the
    // run was cancelled or failed outside the items.
    bool SetData(clsPelmoExBook &book);
    // SetData a step at a time, for an output that is shown while it is
    // made. Start begins the run (ProgressStart, the unused sheets deleted;
    // false after an error, reported as SetData reports it). Each Step then
    // does the next step of the items (an item's cancel point and progress
    // report come before its first step), with SetData's reports of errors;
    // it is false once the run is over, and Result is then what SetData
    // returns. Stop ends a run before its end as a cancel does (asked for
    // during a step, it ends the run when the step is done). SetData is
    // Start and every Step.
    bool Start(clsPelmoExBook &book);
    bool Step();
    void Stop();
    bool Running() const { return m_run != nullptr; }
    bool Result() const { return m_result; }
    // Reports an error an item goes on after (a part of its output left
    // out) in the item error box of the item named, and counts it.
    void ReportError(const VbError &error, const QString &itemName);
    // The errors of the last SetData: items that ended with an error and
    // parts of items left out.
    int32_t FailedCount() const { return m_failed; }
    void DeleteUnusedSheets(clsPelmoExBook &book);

Q_SIGNALS:
    void CancelStatus(bool &cancel);
    void ProgressStart(const QString &title, int32_t max);
    void Progress(const QString &message, int32_t value);
    void ProgressEnd();

private:
    struct Run;
    // Ends the run: ProgressEnd, and the result.
    bool finish(bool result);
    // Does one part of the item in hand; an error inside it is the item's:
    // reported, and the item's remaining steps are left out.
    void itemStep(const std::function<void()> &work);

    clsBukkenData *m_project = nullptr;
    std::vector<int32_t> m_systems;
    std::vector<std::unique_ptr<clsPrintItem>> m_items;
    int32_t m_failed = 0;
    std::unique_ptr<Run> m_run;
    bool m_stepping = false;
    bool m_result = false;
};
