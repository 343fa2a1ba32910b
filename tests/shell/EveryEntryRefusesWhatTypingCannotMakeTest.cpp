// Every entry of every window the user can open refuses what typing cannot
// make: the windows are found by opening them from the menus and toolbars,
// their entries by enumerating their widgets, and each entry gets the paste
// battery of common/EntryBattery.h. The walk is split by window so that
// each part keeps to the time a test may take in the sanitized build.
#include "common/EntryBattery.h"
#include "common/WindowDiscovery.h"

#include <algorithm>
#include <ostream>

namespace {

class EveryEntry : public testsupport::WindowDiscovery
{
public:
    using WindowDiscovery::Part;

protected:
    // Walks the entries of every window of `part`, and returns the windows
    // found and the entries walked.
    std::pair<QStringList, QStringList> walkPart(Part part)
    {
        QStringList entries;
        discover(part, [&](QWidget *window) { entries << entrybattery::walkEntries(window); });
        return {visitedWindows(), entries};
    }

    // Whether `expected` is among `found`: a window by its name, or a dialog
    // by its name and title.
    static bool among(const QStringList &found, const char *expected)
    {
        const QString name = QString::fromUtf8(expected);
        return std::any_of(found.begin(), found.end(), [&](const QString &window) {
            return window == name || window.startsWith(name + QStringLiteral("「"));
        });
    }
};

// Without the walk, a window whose boxes missed the entry rule let control
// characters, megabytes of digits and out-of-range numbers through: the
// batch change's boxes took 400 digits and raised an overflow each time the
// focus came back, the options' aspect ratio and the grids' numbers put a
// pasted "1,200" back without a word. The main window's menus, toolbar and
// the dialogs they open must all be found: a walk that found none of them
// would pass without checking anything. A project's properties open from a
// command whose caption does not say it opens a window, in the dialog that
// also asks for a new project's: it must be found by its title, and the web
// address of the help menu must go to the desktop (recorded, not opened).
TEST_F(EveryEntry, TheMainWindowAndTheDialogsItsCommandsOpenRefuseEveryPasteTypingCannotMake)
{
    const auto [windows, entries] = walkPart(Part::MainWindow);
    for (const char *expected :
         {"frmMain", "frmファイルのプロパティ「ファイルのプロパティ」",
          "frm風量_サイズ_ダクト材質の一括変更", "frmKyokubuTeikouSettei", "frmオプション", "frmKeitou", "frmInsatu"})
        EXPECT_TRUE(among(windows, expected)) << expected << " was not found";
    EXPECT_FALSE(entries.isEmpty());
    EXPECT_FALSE(handedToDesktop().isEmpty());
}

// Without the walk, the drawing editor's grid count took a pasted
// "9999999999999999999999" or "1,200" and became 150 without a word, and
// its free text kept a NUL.
TEST_F(EveryEntry, TheDrawingEditorAndTheDialogsItsCommandsOpenRefuseEveryPasteTypingCannotMake)
{
    const auto [windows, entries] = walkPart(Part::Editor);
    for (const char *expected : {"frmCanvasMain", "frmCanvasTool", "frmCanvasOption"})
        EXPECT_TRUE(among(windows, expected)) << expected << " was not found";
    EXPECT_FALSE(entries.isEmpty());
}

struct EndingCase
{
    const char *name;
    EveryEntry::Part part;
    entrybattery::Ending ending;
    std::vector<const char *> expected;
};

void PrintTo(const EndingCase &row, std::ostream *out)
{
    *out << row.name;
}

class EveryDialogEnded : public EveryEntry, public ::testing::WithParamInterface<EndingCase>
{
};

// Without the endings, a dialog ended by its close box or its OK with a
// paste still in a box kept what the box's own commit would refuse: the
// drawing options' grid count became 150 from a pasted 22 nines when 閉じる
// ended the dialog, and the batch change's boxes raised an overflow from
// the close box. Each dialog the walk finds with an entry is ended both
// ways and opened again; the named ones must be among them.
TEST_P(EveryDialogEnded, WithAPasteInEveryEntryKeepsNothingTypingCannotMake)
{
    const EndingCase &c = GetParam();
    discover(c.part, [](QWidget *) {});
    const AnyMessage anyMessage;
    QStringList ended;
    for (const Opening &opening : openings()) {
        SCOPED_TRACE(opening.name.toStdString());
        const QStringList entries = entrybattery::endWithEveryPaste(
            [&](const std::function<void(QWidget *)> &visit) { return reopen(opening, visit); }, c.ending,
            opening.name.toStdString());
        if (!entries.isEmpty())
            ended << opening.name;
    }
    for (const char *expected : c.expected)
        EXPECT_TRUE(among(ended, expected)) << expected << " was not ended";
}

using Part = EveryEntry::Part;
using entrybattery::Ending;
INSTANTIATE_TEST_SUITE_P(
    EveryEntry, EveryDialogEnded,
    ::testing::Values(
        EndingCase{"MainWindowByTheCloseBox", Part::MainWindow, Ending::CloseBox,
                   {"frmファイルのプロパティ「ファイルのプロパティ」", "frm風量_サイズ_ダクト材質の一括変更",
                    "frmKyokubuTeikouSettei", "frmオプション", "frmKeitou", "frmInsatu"}},
        EndingCase{"MainWindowByOK", Part::MainWindow, Ending::Accept,
                   {"frmファイルのプロパティ「ファイルのプロパティ」", "frm風量_サイズ_ダクト材質の一括変更",
                    "frmKyokubuTeikouSettei", "frmオプション", "frmInsatu"}},
        EndingCase{"EditorByTheCloseBox", Part::Editor, Ending::CloseBox, {"frmCanvasOption"}},
        EndingCase{"EditorByOK", Part::Editor, Ending::Accept, {"frmCanvasOption"}}),
    [](const ::testing::TestParamInfo<EndingCase> &row) { return std::string(row.param.name); });

// The dialogs the drawing editor opens from a click on the drawing (a
// chamber's data, a duct's material, a free text) have no command of their
// own to find them by: they are opened as their tools open them. Only the
// battery's own messages go unscripted: a message on the way to a dialog
// fails the test rather than being answered by its default button, which
// would take the walk down another path.
TEST_F(EveryEntry, TheDialogsOpenedFromTheDrawingRefuseEveryPasteTypingCannotMake)
{
    QStringList visited;
    walk(
        [&](const QString &name, QWidget *window) {
            const AnyMessage anyMessage;
            visited << name;
            EXPECT_FALSE(entrybattery::walkEntries(window).isEmpty() && name != QStringLiteral("material dialog"))
                << name.toStdString() << " has no entry";
        },
        {QStringLiteral("chamber dialog"), QStringLiteral("material dialog"), QStringLiteral("text editor")});
    EXPECT_EQ(visited.size(), 3);
}

} // namespace
