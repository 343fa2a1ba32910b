#include "output/clsPrintItems.h"

#include "output/PrintItemCalcSheet.h"
#include "output/PrintItemCheckList.h"
#include "output/PrintItemCover.h"
#include "output/PrintItemDiagram.h"
#include "output/clsPelmoExBook.h"
#include "platform/VbError.h"
#include "platform/ZelAssert.h"
#include "platform/ui/MsgBox.h"
#include "project/clsBukkenData.h"

namespace {

void showError(const VbError &error, const QString &place)
{
    ui::MsgBox(error.description() + QStringLiteral(" (") + QString::number(error.number())
                   + QStringLiteral(")\r\n\r\n発生場所: ") + place,
               ui::vbOKOnly | ui::vbCritical);
}

std::unique_ptr<PrintItemBase> classOf(int32_t kind)
{
    switch (kind) {
    case PrintItemKind表紙: return std::make_unique<clsPrintItem表紙>();
    case PrintItemKind系統図: return std::make_unique<clsPrintItem系統図>();
    case PrintItemKind抵抗計算書: return std::make_unique<clsPrintItem抵抗計算書>();
    case PrintItemKind入力チェック: return std::make_unique<clsPrintItem入力チェック>();
    default: return nullptr;
    }
}

} // namespace

// ---- clsPrintItem ------------------------------------------------------------

void clsPrintItem::Init(clsPrintItems *parent, int32_t kind)
{
    m_parent = parent;
    m_kind = kind;
}

void clsPrintItem::Term()
{
    m_parent = nullptr;
}

int32_t clsPrintItem::Index() const
{
    return m_parent ? m_parent->IndexOfKey(m_kind) : 0;
}

QString clsPrintItem::NameOf(int32_t kind)
{
    switch (kind) {
    case PrintItemKind表紙: return QStringLiteral("表紙");
    case PrintItemKind系統図: return QStringLiteral("系統図");
    case PrintItemKind抵抗計算書: return QStringLiteral("抵抗計算書");
    case PrintItemKind入力チェック: return QStringLiteral("入力チェックリスト");
    default: return {};
    }
}

QString clsPrintItem::Name() const
{
    return NameOf(m_kind);
}

void clsPrintItem::SetData(clsPelmoExBook &book)
{
    std::unique_ptr<PrintItemBase> item = MakeWriter(book);
    if (!item)
        return;
    item->SetData();
    item->Term();
}

std::unique_ptr<PrintItemBase> clsPrintItem::MakeWriter(clsPelmoExBook &book) const
{
    std::unique_ptr<PrintItemBase> item = classOf(m_kind);
    if (item)
        item->Init(m_parent, &book);
    return item;
}

// ---- clsPrintItems -----------------------------------------------------------

// A run of the items under way: the item in hand with its steps.
struct clsPrintItems::Run
{
    clsPelmoExBook *book = nullptr;
    size_t next = 0; // the position of the item after the one in hand
    QString name;    // the item in hand
    std::unique_ptr<PrintItemBase> writer;
    std::vector<PrintItemBase::Step> steps;
    size_t step = 0;   // the next of its steps
    bool stop = false; // asked to stop during a step
};

clsPrintItems::clsPrintItems() = default;

clsPrintItems::~clsPrintItems()
{
    Clear();
}

void clsPrintItems::Init(clsBukkenData *project, std::vector<int32_t> systems)
{
    Clear();
    m_project = project ? project : gBukkenData;
    m_systems = std::move(systems);
    m_failed = 0;
}

void clsPrintItems::Term()
{
    Clear();
    m_project = nullptr;
}

clsBukkenData &clsPrintItems::Project() const
{
    if (!m_project)
        throw VbError(VbErr::ObjectNotSet);
    return *m_project;
}

std::vector<clsPrintItem *> clsPrintItems::ItemEnum() const
{
    std::vector<clsPrintItem *> items;
    for (const auto &item : m_items)
        items.push_back(item.get());
    return items;
}

clsPrintItem *clsPrintItems::Item(int32_t kind) const
{
    const int32_t index = IndexOfKey(kind);
    if (index == 0)
        throw VbError(VbErr::InvalidProcedureCall);
    return m_items[size_t(index - 1)].get();
}

void clsPrintItems::Clear()
{
    // A run holds on to its items: the run goes with them.
    ZEL_ASSERT(!m_stepping, return);
    m_run.reset();
    while (!m_items.empty())
        RemoveAt(1);
}

clsPrintItem *clsPrintItems::ItemByIndex(int32_t index) const
{
    if (index < 1 || index > Count())
        throw VbError(VbErr::SubscriptOutOfRange);
    return m_items[size_t(index - 1)].get();
}

clsPrintItem *clsPrintItems::Add(int32_t kind)
{
    if (Exists(kind))
        throw VbError(VbErr::CollectionKeyExists);
    auto item = std::make_unique<clsPrintItem>();
    item->Init(this, kind);
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

int32_t clsPrintItems::IndexOfKey(int32_t kind) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Kind() == kind)
            return int32_t(i + 1);
    return 0;
}

void clsPrintItems::MoveItem(int32_t kind, int32_t position)
{
    const int32_t index = IndexOfKey(kind);
    if (index == 0)
        return;
    std::unique_ptr<clsPrintItem> item = std::move(m_items[size_t(index - 1)]);
    m_items.erase(m_items.begin() + (index - 1));
    const size_t at = position >= 1 && position <= Count() ? size_t(position - 1) : m_items.size();
    m_items.insert(m_items.begin() + ptrdiff_t(at), std::move(item));
}

void clsPrintItems::Remove(int32_t kind)
{
    const int32_t index = IndexOfKey(kind);
    if (index == 0)
        return;
    m_items[size_t(index - 1)]->Term();
    m_items.erase(m_items.begin() + (index - 1));
}

void clsPrintItems::RemoveAt(int32_t index)
{
    if (index >= 1 && index <= Count())
        Remove(m_items[size_t(index - 1)]->Kind());
}

void clsPrintItems::ReportError(const VbError &error, const QString &itemName)
{
    ++m_failed;
    showError(error, QStringLiteral("[") + itemName + QStringLiteral("].SetData()"));
}

void clsPrintItems::RaiseCancelStatus(bool &cancel)
{
    Q_EMIT CancelStatus(cancel);
}

bool clsPrintItems::SetData(clsPelmoExBook &book)
{
    if (!Start(book))
        return false;
    while (Step()) {
    }
    return m_result;
}

bool clsPrintItems::Start(clsPelmoExBook &book)
{
    ZEL_ASSERT(!m_stepping, return false);
    m_run.reset();
    m_failed = 0;
    m_result = false;
    try {
        Q_EMIT ProgressStart(QStringLiteral("ページ作成中..."), Count());
        DeleteUnusedSheets(book);
    } catch (const VbError &error) {
        showError(error, QStringLiteral("clsPrintItems.SetData"));
        return false;
    }
    m_run = std::make_unique<Run>();
    m_run->book = &book;
    return true;
}

bool clsPrintItems::Step()
{
    if (!m_run || m_stepping)
        return false;
    Run &run = *m_run;
    m_stepping = true;
    bool going = true;
    try {
        if (run.step < run.steps.size()) {
            itemStep(run.steps[run.step++]);
            if (run.writer && run.step == run.steps.size()) {
                run.writer->Term();
                run.writer.reset();
            }
        } else if (run.next == m_items.size()) {
            // Every item chosen had nothing to show for the systems chosen (a
            // diagram of systems without drawings): there is no page to output.
            const bool empty = run.book->SheetCount() == 0;
            going = finish(!empty);
            if (empty)
                ui::MsgBox(QStringLiteral("選択した項目には、選択した系統について出力する内容がありません。\n\n"
                                          "出力項目と系統の選択を確認して下さい。"),
                           ui::vbOKOnly | ui::vbExclamation);
        } else {
            bool cancel = false;
            Q_EMIT CancelStatus(cancel);
            if (cancel) {
                going = finish(false);
            } else {
                clsPrintItem &item = *m_items[run.next++];
                run.name = item.Name();
                Q_EMIT Progress(run.name, int32_t(run.next));
                run.steps.clear();
                run.step = 0;
                itemStep([&] {
                    run.writer = item.MakeWriter(*run.book);
                    if (run.writer)
                        run.steps = run.writer->Steps();
                    if (run.writer && run.steps.empty()) {
                        run.writer->Term();
                        run.writer.reset();
                    }
                });
            }
        }
        if (going && run.stop)
            going = finish(false);
    } catch (const VbError &error) {
        showError(error, QStringLiteral("clsPrintItems.SetData"));
        m_result = false;
        going = false;
    }
    m_stepping = false;
    if (!going)
        m_run.reset();
    return going;
}

void clsPrintItems::Stop()
{
    if (!m_run)
        return;
    if (m_stepping) {
        m_run->stop = true;
        return;
    }
    if (m_run->writer)
        m_run->writer->Term();
    finish(false);
    m_run.reset();
}

bool clsPrintItems::finish(bool result)
{
    Q_EMIT ProgressEnd();
    m_result = result;
    return false;
}

void clsPrintItems::itemStep(const std::function<void()> &work)
{
    Run &run = *m_run;
    try {
        work();
    } catch (const VbError &error) {
        ++m_failed;
        showError(error, QStringLiteral("[") + run.name + QStringLiteral("].SetData()"));
        // The item is left where its error stopped it, as a whole SetData
        // of it would be.
        run.steps.clear();
        run.step = 0;
        run.writer.reset();
    }
}

void clsPrintItems::DeleteUnusedSheets(clsPelmoExBook &book)
{
    clsPelmoExBookSheets &sheets = *book.Sheets();
    if (!Exists(PrintItemKind表紙))
        sheets.RemoveByName(QStringLiteral("表紙"));
    if (!Exists(PrintItemKind系統図))
        sheets.RemoveByName(QStringLiteral("系統図"));
    if (!Exists(PrintItemKind抵抗計算書)) {
        sheets.RemoveByName(QStringLiteral("抵抗計算書 (様式30)"));
        sheets.RemoveByName(QStringLiteral("抵抗計算書"));
    }
    if (!Exists(PrintItemKind入力チェック))
        sheets.RemoveByName(QStringLiteral("入力チェックリスト"));
}
