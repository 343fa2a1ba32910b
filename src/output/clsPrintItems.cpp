#include "output/clsPrintItems.h"

#include "output/PrintItemCalcSheet.h"
#include "output/PrintItemCheckList.h"
#include "output/PrintItemCover.h"
#include "output/PrintItemDiagram.h"
#include "output/clsPelmoExBook.h"
#include "platform/VbError.h"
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
    mParent = parent;
    mKind = kind;
}

void clsPrintItem::Term()
{
    mParent = nullptr;
}

int32_t clsPrintItem::Index() const
{
    return mParent ? mParent->IndexOfKey(mKind) : 0;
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
    return NameOf(mKind);
}

void clsPrintItem::SetData(clsPelmoExBook &book)
{
    std::unique_ptr<PrintItemBase> item = classOf(mKind);
    if (!item)
        return;
    item->Init(mParent, &book);
    item->SetData();
    item->Term();
}

// ---- clsPrintItems -----------------------------------------------------------

clsPrintItems::clsPrintItems() = default;

clsPrintItems::~clsPrintItems()
{
    Clear();
}

void clsPrintItems::Init(clsBukkenData *project, std::vector<int32_t> systems)
{
    Clear();
    mProject = project ? project : gBukkenData;
    mSystems = std::move(systems);
    mFailed = 0;
}

void clsPrintItems::Term()
{
    Clear();
    mProject = nullptr;
}

clsBukkenData &clsPrintItems::Project() const
{
    if (!mProject)
        throw VbError(VbErr::ObjectNotSet);
    return *mProject;
}

std::vector<clsPrintItem *> clsPrintItems::ItemEnum() const
{
    std::vector<clsPrintItem *> items;
    for (const auto &item : mItems)
        items.push_back(item.get());
    return items;
}

clsPrintItem *clsPrintItems::Item(int32_t kind) const
{
    const int32_t index = IndexOfKey(kind);
    if (index == 0)
        throw VbError(VbErr::InvalidProcedureCall);
    return mItems[size_t(index - 1)].get();
}

void clsPrintItems::Clear()
{
    while (!mItems.empty())
        RemoveAt(1);
}

clsPrintItem *clsPrintItems::ItemByIndex(int32_t index) const
{
    if (index < 1 || index > Count())
        throw VbError(VbErr::SubscriptOutOfRange);
    return mItems[size_t(index - 1)].get();
}

clsPrintItem *clsPrintItems::Add(int32_t kind)
{
    if (Exists(kind))
        throw VbError(VbErr::CollectionKeyExists);
    auto item = std::make_unique<clsPrintItem>();
    item->Init(this, kind);
    mItems.push_back(std::move(item));
    return mItems.back().get();
}

int32_t clsPrintItems::IndexOfKey(int32_t kind) const
{
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i]->Kind() == kind)
            return int32_t(i + 1);
    return 0;
}

void clsPrintItems::MoveItem(int32_t kind, int32_t position)
{
    const int32_t index = IndexOfKey(kind);
    if (index == 0)
        return;
    std::unique_ptr<clsPrintItem> item = std::move(mItems[size_t(index - 1)]);
    mItems.erase(mItems.begin() + (index - 1));
    const size_t at = position >= 1 && position <= Count() ? size_t(position - 1) : mItems.size();
    mItems.insert(mItems.begin() + ptrdiff_t(at), std::move(item));
}

void clsPrintItems::Remove(int32_t kind)
{
    const int32_t index = IndexOfKey(kind);
    if (index == 0)
        return;
    mItems[size_t(index - 1)]->Term();
    mItems.erase(mItems.begin() + (index - 1));
}

void clsPrintItems::RemoveAt(int32_t index)
{
    if (index >= 1 && index <= Count())
        Remove(mItems[size_t(index - 1)]->Kind());
}

void clsPrintItems::RaiseCancelStatus(bool &cancel)
{
    Q_EMIT CancelStatus(cancel);
}

bool clsPrintItems::SetData(clsPelmoExBook &book)
{
    mFailed = 0;
    try {
        Q_EMIT ProgressStart(QStringLiteral("ページ作成中..."), Count());
        DeleteUnusedSheets(book);
        bool cancelled = false;
        int32_t n = 0;
        for (clsPrintItem *item : ItemEnum()) {
            bool cancel = false;
            Q_EMIT CancelStatus(cancel);
            if (cancel) {
                cancelled = true;
                break;
            }
            ++n;
            Q_EMIT Progress(item->Name(), n);
            try {
                item->SetData(book);
            } catch (const VbError &error) {
                ++mFailed;
                showError(error, QStringLiteral("[") + item->Name() + QStringLiteral("].SetData()"));
            }
        }
        Q_EMIT ProgressEnd();
        return !cancelled;
    } catch (const VbError &error) {
        showError(error, QStringLiteral("clsPrintItems.SetData"));
        return false;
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
