// Every text box whose text ends up in the project file takes only what the
// file can hold, and says so: every window of the program is opened as the
// user opens it, and each of its boxes is listed, typed into and pasted
// into.
#include "common/TextEntryWalk.h"
#include "common/WindowWalker.h"

#include <map>

namespace {

using textentrytest::Found;

class TextEntryWalk : public testsupport::WindowWalk
{
};

QStringList repeated(const QString &name, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << name;
    return names;
}

QStringList numbered(const QString &prefix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << prefix + QString::number(i);
    return names;
}

// Without the check, the print dialog's cover texts stored "😀" as "??" and
// "¥" as "\" and cut a pasted text to 40 characters with no word, and the
// drawing editor did the same with a renamed system and a free text; a new
// text box or text cell without the check would too. The print dialog's
// system names and totals could be typed into, as the list's locks were set
// before it had rows.
TEST_F(TextEntryWalk, EveryTextBoxOfEveryWindowIsACheckedEntry)
{
    using Limits = QMap<QString, int32_t>;
    const std::map<QString, Limits> textEntries = {
        {QStringLiteral("main window"), {{QStringLiteral("txtKeitouName"), 255}}},
        {QStringLiteral("file properties"), {{QStringLiteral("txtTitle"), 40}, {QStringLiteral("txtMaker"), 100}}},
        {QStringLiteral("print dialog"),
         {{QStringLiteral("txt件名"), 40},
          {QStringLiteral("txt提出先"), 40},
          {QStringLiteral("txt自社名"), 40},
          {QStringLiteral("txtDate0"), 4},
          {QStringLiteral("txtDate1"), 2},
          {QStringLiteral("txtDate2"), 2}}},
        {QStringLiteral("editor"), {{QStringLiteral("txtKeitouName"), 255}, {QStringLiteral("txtTemp"), 40}}},
        {QStringLiteral("text editor"), {{QStringLiteral("txtTextEdit"), 40}}},
    };
    // The grids' text cells, "grid/column heading", with their byte limits,
    // and the cells that take numbers through key filters of their own.
    const std::map<QString, Limits> textCells = {
        {QStringLiteral("main window"),
         {{QStringLiteral("ssKeitouMeisai/1 区 間"), 2},
          {QStringLiteral("ssKeitouMeisai/2 ～"), 255},
          {QStringLiteral("ssKeitouMeisai/3 区 間"), 2},
          {QStringLiteral("ssKeitouMeisai/5 種類"), 50},
          {QStringLiteral("ssKeitouMeisai/18 備考"), 255}}},
        {QStringLiteral("options"),
         {{QStringLiteral("ssDakutoZaishitu/1 省略名"), 10}, {QStringLiteral("ssDakutoZaishitu/2 ダクト材質"), 25}}},
        {QStringLiteral("system registration"),
         {{QStringLiteral("ssKeitou/1 系統名"), 255}, {QStringLiteral("ssKeitou/4 空調機抵抗 Pa"), 7}}},
        {QStringLiteral("user kinds"), {{QStringLiteral("ssKikiSeiatuSonshitu/1 局部抵抗種類名"), 50}}},
        // Their longest values, "９．９" and "９．９９", typed in full-width.
        {QStringLiteral("print dialog"),
         {{QStringLiteral("ss系統リスト/3 余裕 係数"), 6}, {QStringLiteral("ss系統リスト/4 風量比"), 8}}},
    };
    const std::map<QString, QStringList> numberCells = {
        {QStringLiteral("main window"),
         {QStringLiteral("ssKeitouMeisai/4 種類 No"), QStringLiteral("ssKeitouMeisai/7 風量 [m3/h]"),
          QStringLiteral("ssKeitouMeisai/10 幅 [mm]"), QStringLiteral("ssKeitouMeisai/11 高さ [mm]"),
          QStringLiteral("ssKeitouMeisai/15 管長 [ｍ]")}},
        {QStringLiteral("options"),
         {QStringLiteral("ssKuukiNoMitudoDounendo/1 温度 [℃]"), QStringLiteral("ssKuukiNoMitudoDounendo/2 密度 [kg/m3]"),
          QStringLiteral("ssKuukiNoMitudoDounendo/3 動粘度 [10^-5m2/s]"),
          QStringLiteral("ssDakutoZaishitu/3 絶対粗度 [mm]")}},
        {QStringLiteral("system registration"), {QStringLiteral("ssKeitou/3 風温 ℃")}},
    };
    // The boxes that take numbers, with key filters and range checks of
    // their own; the batch change's boxes have no names.
    std::map<QString, QStringList> numberBoxes = {
        {QStringLiteral("fitting dialog"),
         numbered(QStringLiteral("txtNyuuryokuchi"), 16) +
             QStringList{QStringLiteral("txtBangouNyuuryoku"), QStringLiteral("txt風量"), QStringLiteral("txt抵抗")}},
        {QStringLiteral("batch change"), repeated(QStringLiteral("(unnamed box)"), 6)},
        {QStringLiteral("options"), {QStringLiteral("txtAsupekutoHi"), QStringLiteral("txtFuusokuKyoyouHani")}},
        {QStringLiteral("chamber dialog"), numbered(QStringLiteral("txtNyuuryokuchi_"), 16)},
        {QStringLiteral("drawing options"), {QStringLiteral("txtGrid")}},
    };
    for (auto &[window, names] : numberBoxes)
        names.sort();

    QStringList visited;
    walk([&](const QString &name, QWidget *window) {
        SCOPED_TRACE(name.toStdString());
        visited << name;
        const Found found = textentrytest::walkTextBoxes(window, *script);
        const auto entries = textEntries.find(name);
        EXPECT_EQ(found.textEntries, entries == textEntries.end() ? Limits() : entries->second);
        const auto numbers = numberBoxes.find(name);
        EXPECT_EQ(found.otherBoxes, numbers == numberBoxes.end() ? QStringList() : numbers->second);
        const auto cells = textCells.find(name);
        EXPECT_EQ(found.textCells, cells == textCells.end() ? Limits() : cells->second);
        const auto numberCellsOfWindow = numberCells.find(name);
        EXPECT_EQ(found.numberCells,
                  numberCellsOfWindow == numberCells.end() ? QStringList() : numberCellsOfWindow->second);
    });
    EXPECT_EQ(visited, windowNames());
}

} // namespace
