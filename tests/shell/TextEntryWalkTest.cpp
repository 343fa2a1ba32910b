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
// text box without the check would too.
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
    });
    EXPECT_EQ(visited, windowNames());
}

} // namespace
