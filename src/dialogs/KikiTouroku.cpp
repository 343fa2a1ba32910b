#include "dialogs/KikiTouroku.h"

#include "platform/ui/MsgBox.h"
#include "project/WriteGroup.h"
#include "project/clsBukkenData.h"

namespace KikiTouroku {

void Kinds::Inserted(int32_t row)
{
    if (row < 1 || row > kRows)
        return;
    Names.insert(Names.begin() + (row - 1), QString());
    Names.pop_back();
    for (int32_t r = kRows; r > row; --r)
        Teikou[size_t(r)] = Teikou[size_t(r - 1)];
    Teikou[size_t(row)] = 0;
    Shiyou.Inserted(row);
}

void Kinds::Deleted(int32_t row)
{
    if (row < 1 || row > kRows)
        return;
    Names.erase(Names.begin() + (row - 1));
    Names.emplace_back();
    for (int32_t r = row; r < kRows; ++r)
        Teikou[size_t(r)] = Teikou[size_t(r + 1)];
    Teikou[size_t(kRows)] = 0;
    Shiyou.Deleted(row);
}

int32_t Kinds::LastRow() const
{
    for (int32_t r = kRows; r >= 1; --r)
        if (!Names[size_t(r - 1)].trimmed().isEmpty() || Shiyou.at(r) != 0)
            return r;
    return 0;
}

Kinds Read(clsBukkenData &b)
{
    Kinds k;
    k.Shiyou = SekkeiJouken::ShiyouMap::Kiki(b);
    const int32_t m = std::min(b.KikiSuu(), kRows);
    for (int32_t a = 1; a <= m; ++a) {
        k.Names[size_t(a - 1)] = b.KikiMeisyou(200 + a);
        k.Teikou[size_t(a)] = b.KikiTeikou(200 + a);
    }
    return k;
}

void DeleteBlankRows(Kinds &k)
{
    for (int32_t i = 1; i <= k.LastRow();) {
        if (k.Names[size_t(i - 1)].trimmed().isEmpty() && k.Shiyou.at(i) == 0)
            k.Deleted(i);
        else
            ++i;
    }
}

bool Store(clsBukkenData &b, const Kinds &k, int32_t watchK, bool &renumbered)
{
    renumbered = false;
    if (b.ReadOnly()) {
        ui::MsgBox(SekkeiJouken::ReadOnlyMessage(), ui::vbOKOnly | ui::vbExclamation);
        return false;
    }
    return AllOrNothing(b, QStringLiteral("ユーザー種類名の保存"), [&] {
        renumbered = false;
        const int32_t n = k.LastRow();
        for (int32_t i = 1; i <= n; ++i) {
            b.setKikiMeisyou(200 + i, k.Names[size_t(i - 1)]);
            b.setKikiTeikou(200 + i, k.Teikou[size_t(i)]);
        }
        for (int32_t c = n + 1; c <= kRows; ++c)
            b.DeleteKiki(200 + c);
        // A user kind's resistance goes with its name: nothing is
        // recalculated.
        for (int32_t K = 1; K <= b.KeitouSuu(); ++K) {
            for (int32_t M : b.AllMeisaiBangou(K)) {
                const int32_t kind = b.KyokubuTeikouBangou(K, M);
                if (kind <= 200 || kind > 200 + kRows || k.Shiyou.at(kind - 200) == kind)
                    continue;
                const int32_t row = k.Shiyou.RowOf(kind);
                if (row == 0)
                    continue;
                b.setKyokubuTeikouBangou(K, M, 200 + row);
                if (K == watchK)
                    renumbered = true;
            }
        }
    });
}

bool UpdateMaster(const Kinds &k)
{
    return SekkeiJouken::UpdateMaster([&](clsBukkenData &master) {
        if (master.ReadOnly()) {
            ui::MsgBox(SekkeiJouken::ReadOnlyMessage(), ui::vbOKOnly | ui::vbExclamation);
            return false;
        }
        int32_t n = 0;
        for (int32_t r = kRows; r >= 1 && n == 0; --r)
            if (!k.Names[size_t(r - 1)].trimmed().isEmpty())
                n = r;
        for (int32_t i = 1; i <= n; ++i) {
            master.setKikiMeisyou(200 + i, k.Names[size_t(i - 1)]);
            master.setKikiTeikou(200 + i, 0);
        }
        for (int32_t c = n + 1; c <= kRows; ++c)
            master.DeleteKiki(200 + c);
        return true;
    });
}

} // namespace KikiTouroku
