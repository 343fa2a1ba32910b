// Every entry of every window the user can open refuses what typing cannot
// make: the windows are found by opening them from the menus and toolbars,
// their entries by enumerating their widgets, and each entry gets the paste
// battery of common/EntryBattery.h. The walk is split by window so that
// each part keeps to the time a test may take in the sanitized build.
#include "common/EntryBattery.h"
#include "common/DrawingDiscovery.h"

#include <algorithm>
#include <ostream>

namespace {

class EveryEntry : public testsupport::DrawingDiscovery
{
public:
    using WindowDiscovery::Part;

    // Where the dialogs are found: by the commands of the main window or of
    // the drawing editor, or by using the palette's tools on the drawing.
    enum class Reached { ByMainWindowCommands, ByEditorCommands, FromTheDrawing };

protected:
    // Finds the dialogs reached so, each with the way it was opened.
    void findDialogs(Reached reached)
    {
        if (reached == Reached::FromTheDrawing)
            discoverDrawing([](QWidget *) {}, [](const QString &, const std::function<QLineEdit *()> &) {});
        else
            discover(reached == Reached::ByMainWindowCommands ? Part::MainWindow : Part::Editor,
                     [](QWidget *) {});
    }

    // Walks the entries of every window of `part`, those its commands show
    // in place included, and returns the windows found and the entries
    // walked.
    std::pair<QStringList, QStringList> walkPart(Part part)
    {
        QStringList entries;
        discover(part, [&](QWidget *window) { entries << entrybattery::walkEntries(window); },
                 batteryInPlace(entries));
        return {visitedWindows(), entries};
    }

    // Pastes the battery into an entry shown in place, and adds it to
    // `entries`.
    static VisitInPlace batteryInPlace(QStringList &entries)
    {
        return [&entries](const QString &name, const std::function<QLineEdit *()> &reopen) {
            QLineEdit *entry = reopen();
            ASSERT_NE(entry, nullptr);
            entries << name;
            entrybattery::pasteBatteryInto(reopen, entrybattery::takesNumbersOnly(entry), name.toStdString());
        };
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
// also asks for a new project's: both must be found by their titles, and
// the web address of the help menu must go to the desktop (recorded, not
// opened). The new project's dialog and the open dialog come only when no
// unsaved change asks first; the system name's box shows only once its
// command ran with the selector focused, inside the main window walked
// before: without the walk of what commands show in place, it was never
// pasted into.
TEST_F(EveryEntry, TheMainWindowAndTheDialogsItsCommandsOpenRefuseEveryPasteTypingCannotMake)
{
    const auto [windows, entries] = walkPart(Part::MainWindow);
    for (const char *expected :
         {"frmMain", "frmファイルのプロパティ「ファイルのプロパティ」",
          "frmファイルのプロパティ「ファイルの新規作成」", "frm風量_サイズ_ダクト材質の一括変更",
          "frmKyokubuTeikouSettei", "frmオプション", "frmKeitou", "frmInsatu", "frmHelp"})
        EXPECT_TRUE(among(windows, expected)) << expected << " was not found";
    EXPECT_TRUE(asked(ui::DialogKind::Open)) << "the open dialog was not asked for";
    EXPECT_TRUE(inPlaceEntries().contains(QStringLiteral("frmMain/txtKeitouName")))
        << "the system name's box was not found";
    EXPECT_TRUE(entries.contains(QStringLiteral("frmMain/txtKeitouName")));
    EXPECT_FALSE(handedToDesktop().isEmpty());
}

// Without the walk, the drawing editor's grid count took a pasted
// "9999999999999999999999" or "1,200" and became 150 without a word, and
// its free text kept a NUL. Its system name's box shows in place once its
// command ran with the selector focused.
TEST_F(EveryEntry, TheDrawingEditorAndTheDialogsItsCommandsOpenRefuseEveryPasteTypingCannotMake)
{
    const auto [windows, entries] = walkPart(Part::Editor);
    for (const char *expected : {"frmCanvasMain", "frmCanvasTool", "frmCanvasOption"})
        EXPECT_TRUE(among(windows, expected)) << expected << " was not found";
    EXPECT_TRUE(inPlaceEntries().contains(QStringLiteral("frmCanvasMain/txtKeitouName")))
        << "the system name's box was not found";
    EXPECT_FALSE(entries.isEmpty());
}

struct EndingCase
{
    const char *name;
    EveryEntry::Reached reached;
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
// ways and opened again; the named ones must be among them. The dialogs the
// drawing shows are opened again by the gesture that showed them, with its
// tool, on an object of the same kind; the free text's dialog has no OK
// (Enter ends it, as the battery does), so only its close box ends it here.
TEST_P(EveryDialogEnded, WithAPasteInEveryEntryKeepsNothingTypingCannotMake)
{
    const EndingCase &c = GetParam();
    findDialogs(c.reached);
    // A message of the ending, a paste or a move is counted and checked by
    // the battery; one nobody scripted anywhere else (a dialog opened again)
    // fails.
    const AnyMessage anyMessage(Unscripted::CountedActions);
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

using Reached = EveryEntry::Reached;
using entrybattery::Ending;
INSTANTIATE_TEST_SUITE_P(
    EveryEntry, EveryDialogEnded,
    ::testing::Values(
        EndingCase{"MainWindowByTheCloseBox",
                   Reached::ByMainWindowCommands,
                   Ending::CloseBox,
                   {"frmファイルのプロパティ「ファイルのプロパティ」",
                    "frmファイルのプロパティ「ファイルの新規作成」", "frm風量_サイズ_ダクト材質の一括変更",
                    "frmKyokubuTeikouSettei", "frmオプション", "frmKeitou", "frmInsatu"}},
        EndingCase{"MainWindowByOK",
                   Reached::ByMainWindowCommands,
                   Ending::Accept,
                   {"frmファイルのプロパティ「ファイルのプロパティ」",
                    "frmファイルのプロパティ「ファイルの新規作成」", "frm風量_サイズ_ダクト材質の一括変更",
                    "frmKyokubuTeikouSettei", "frmオプション", "frmInsatu"}},
        EndingCase{"EditorByTheCloseBox", Reached::ByEditorCommands, Ending::CloseBox, {"frmCanvasOption"}},
        EndingCase{"EditorByOK", Reached::ByEditorCommands, Ending::Accept, {"frmCanvasOption"}},
        EndingCase{"DrawingByTheCloseBox",
                   Reached::FromTheDrawing,
                   Ending::CloseBox,
                   {"frmCanvasChamberDataEdit", "frmCanvasTextEdit"}},
        EndingCase{"DrawingByOK", Reached::FromTheDrawing, Ending::Accept, {"frmCanvasChamberDataEdit"}}),
    [](const ::testing::TestParamInfo<EndingCase> &row) { return std::string(row.param.name); });

// The dialogs the drawing editor opens from a click on the drawing (a
// chamber's data, a duct's material, a free text) and the box a free text
// is typed into in place have no command to find them by: each tool of the
// palette is used on the drawing as a user uses it, on empty places and on
// the objects the tools drew there, and every dialog and entry that shows
// gets the battery. Without it, the free text's box and the system name
// box, shown only by a click on the drawing or by the selector's context
// menu, were never pasted into: a NUL they kept went unseen. A walk that
// found none of these would pass without checking anything.
TEST_F(EveryEntry, TheDialogsOpenedFromTheDrawingRefuseEveryPasteTypingCannotMake)
{
    QStringList entries;
    discoverDrawing([&](QWidget *window) { entries << entrybattery::walkEntries(window); },
                    batteryInPlace(entries));
    const QStringList windows = visitedWindows();
    for (const char *expected : {"frmCanvasChamberDataEdit", "frmCanvasZaishituDlg", "frmCanvasTextEdit"})
        EXPECT_TRUE(among(windows, expected)) << expected << " was not found";
    for (const char *expected : {"frmCanvasMain/txtTemp", "frmCanvasMain/txtKeitouName"})
        EXPECT_TRUE(inPlaceEntries().contains(QString::fromUtf8(expected))) << expected << " was not found";
    EXPECT_FALSE(entries.isEmpty());
}

} // namespace
