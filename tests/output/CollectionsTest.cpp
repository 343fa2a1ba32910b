// The sheet and picture collections of the output workbook and the unique
// sheet names.
#include "OutputFixture.h"

#include "output/clsPrintItems.h"
#include "output/modClassConstants.h"
#include "platform/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <array>
#include <vector>

using outputtest::OpenBook;

namespace {

// Takes the names from the writer's own model, in worksheet order, so a test can set them against
// the wrappers' order.
QStringList workbookNames(const XlsCreator &creator)
{
    QStringList names;
    for (const xlsx::Sheet &sheet : creator.book().sheets)
        names.append(sheet.name);
    return names;
}

// Walks the wrappers in collection order. A test that compares this list with workbookNames checks
// names and positions at once: a sheet missing, renamed or moved on one side only makes the lists
// differ.
QStringList wrapperNames(clsPelmoExBookSheets &sheets)
{
    QStringList names;
    for (clsPelmoExBookSheet *sheet : sheets.ItemEnum())
        names.append(sheet->Name());
    return names;
}

QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A QImage made from a size alone has undefined pixels, so it is filled before a test saves or
    // places it.
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(OutputNames, incrementNameCountsUpTheLastRunOfDigits)
{
    // Text after the last digits is kept, as the ")" in "Sheet1 (2)", and a hyphen before them is
    // no minus sign: "1-5" becomes "1-6". A carry out of the first digit makes the name longer, 99
    // to 100.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"Sheet", u"Sheet2"},           // no digit: "2" appended
        {u"Sheet1", u"Sheet2"},
        {u"A9", u"A10"},
        {u"X99", u"X100"},
        {u"X09", u"X10"},
        {u"Sheet1 (2)", u"Sheet1 (3)"}, // only the last run changes
        {u"表９", u"表１０"},            // full-width digits stay full-width
        {u"９９", u"１００"},
        {u"抵抗計算書 1-5", u"抵抗計算書 1-6"},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(modClassConstants::IncrementName(QString::fromUtf16(name)), QString::fromUtf16(expected))
            << QString::fromUtf16(name).toStdString();
}

TEST(OutputSheets, wrappersMirrorTheWorkbookAndUniqueNamesAvoidTheirs)
{
    OpenBook open;
    clsPelmoExBookSheets &sheets = *open.book->Sheets();
    EXPECT_EQ(wrapperNames(sheets), workbookNames(open.creator));
    // "A" is taken and has no digit, so counting up appends a 2; a name that is still free comes
    // back unchanged.
    EXPECT_EQ(sheets.UniqueName(QStringLiteral("A")), QStringLiteral("A2"));
    EXPECT_EQ(sheets.UniqueName(QStringLiteral("新")), QStringLiteral("新"));
    // Names are compared exactly: case and width count.
    EXPECT_EQ(sheets.FindByName(QStringLiteral("a")), nullptr);
    EXPECT_EQ(sheets.FindByName(QStringLiteral("Ａ")), nullptr);
}

TEST(OutputSheets, keysAreNotReusedUntilClear)
{
    clsPelmoExBook book; // not open: wrappers only
    XlsCreator creator;
    book.Init(&creator, nullptr);
    clsPelmoExBookSheets &sheets = *book.Sheets();
    EXPECT_EQ(sheets.Count(), 0);
    for (int i = 0; i < 3; ++i)
        sheets.AddItem(QStringLiteral("S%1").arg(i));
    // Leaves keys 1 and 3. The next key is 4, neither the freed 2 nor the count plus one, so a key
    // kept from before a removal can never come to mean another sheet.
    sheets.Remove(2);
    EXPECT_EQ(sheets.AddItem(QStringLiteral("S4"))->Key(), 4);
    // Looking up a key that is gone throws, whereas FindByName answers an unknown name with a null
    // pointer.
    EXPECT_THROW(sheets.Item(2), VbError);
    sheets.Clear();
    EXPECT_EQ(sheets.AddItem(QStringLiteral("S"))->Key(), 1);
    // The creator is declared after the book and so is destroyed before it; Term runs while the
    // pointer given to Init is still valid.
    book.Term();
}

TEST(OutputSheets, copyInFrontOfItselfPutsTheCopyInItsPlace)
{
    OpenBook open; // 計算, A, B, C, D, E
    clsPelmoExBookSheets &sheets = *open.book->Sheets();
    clsPelmoExBookSheet *third = sheets.ItemByIndex(3); // "B"
    // The second key names the sheet the copy goes in front of. With both keys the same, the copy
    // takes position 3 and the original moves on to 4.
    clsPelmoExBookSheet *copy = sheets.CopySheet(third->Key(), third->Key());
    EXPECT_EQ(copy->Index(), 3);
    EXPECT_EQ(third->Index(), 4);
    EXPECT_EQ(copy->Name(), QStringLiteral("B (2)")); // the name the writer gave it
    EXPECT_EQ(wrapperNames(sheets), workbookNames(open.creator));
    // The model counts from 0, so sheets[2] is the copy at position 3; its first cell shows that
    // the contents were copied too.
    EXPECT_EQ(open.creator.book().sheets[2].value(0, 0).toString(), QStringLiteral("B"));
}

TEST(OutputSheets, aCopyOfThePageBlockSheetKeepsItsMarkersAndBlock)
{
    OpenBook open;
    clsPelmoExBookSheets &sheets = *open.book->Sheets();
    clsPelmoExBookSheet &original = open.sheet();
    // Filled before copying, so the copy is made from a sheet whose marker 21 has already been
    // written to; the copy must still find that marker at row 10.
    original.SetMarkerValue(21, 0, 0, QStringLiteral("written before the copy"));
    clsPelmoExBookSheet *copy = sheets.CopySheet(original.Key(), original.Key());
    copy->setName(QStringLiteral("抵抗計算書 1"));
    EXPECT_EQ(copy->PageRows(), 40);
    EXPECT_EQ(copy->MarkerRow(21), 10);
    copy->NewPage();
    copy->SetMarkerValue(21, 0, 0, QStringLiteral("copy page 2"));
    // Marker 21 is at row 10 and a page has 40 rows, so on page 2 it is row 50, which is 49 in the
    // model's count from 0.
    EXPECT_EQ(open.model(QStringLiteral("抵抗計算書 1")).value(49, 1).toString(), QStringLiteral("copy page 2"));
    EXPECT_EQ(original.PageCount(), 1);
    // The new page belongs to the copy alone: the original still has one page and not even an
    // empty cell at that place.
    EXPECT_EQ(open.model().cell(49, 1), nullptr);
}

TEST(OutputSheets, removeAddAndMoveKeepWrappersAndWorksheetsInStep)
{
    OpenBook open;
    clsPelmoExBookSheets &sheets = *open.book->Sheets();
    sheets.RemoveByName(QStringLiteral("B"));
    // An unknown name, position 0 and a position one past the end are all ignored without an
    // error, leaving 計算, A, C, D, E.
    sheets.RemoveByName(QStringLiteral("not there"));
    sheets.RemoveAt(0);
    sheets.RemoveAt(sheets.Count() + 1);
    sheets.Add(QStringLiteral("新しい"));
    // The key stays with the sheet while its position changes, so the same value serves for both
    // moves.
    const int32_t moved = sheets.FindByName(QStringLiteral("D"))->Key();
    sheets.MoveItem(moved, 1);
    const QStringList expected = {QStringLiteral("D"), QStringLiteral("計算"), QStringLiteral("A"),
                                  QStringLiteral("C"), QStringLiteral("E"), QStringLiteral("新しい")};
    EXPECT_EQ(wrapperNames(sheets), expected);
    EXPECT_EQ(workbookNames(open.creator), expected);
    sheets.MoveItem(moved, 99); // past the end: last
    EXPECT_EQ(workbookNames(open.creator).last(), QStringLiteral("D"));
    EXPECT_EQ(wrapperNames(sheets), workbookNames(open.creator));
}

TEST(OutputSheets, removeWithoutAnOpenWorkbookDropsOnlyTheWrapper)
{
    OpenBook open;
    clsPelmoExBookSheets &sheets = *open.book->Sheets();
    open.book->CloseBook();
    sheets.AddItem(QStringLiteral("only a wrapper"));
    sheets.RemoveAt(1);
    // One wrapper was added and one removed, so a count of 0 also shows that closing the book had
    // left no wrappers behind.
    EXPECT_EQ(sheets.Count(), 0);
}

// Pictures placed at markers through the shapes follow the sheet's current
// page and the offsets given; the sheet's own picture between markers stays
// on page 1.
TEST(OutputShapes, picturesAtMarkersFollowTheCurrentPageOrStayOnPageOne)
{
    OpenBook open;
    clsPelmoExBookSheet &sheet = open.sheet(); // markers #5 at row 5, #30 at row 30
    sheet.NewPage();
    sheet.NewPage();
    const QString file = open.folder + QStringLiteral("own.png");
    ASSERT_TRUE(picture(6, 6).save(file));
    clsPelmoExBookShape *image = sheet.Shapes()->AddPictureAtMarkers(5, 30, picture(8, 4), 0, 0);
    clsPelmoExBookShape *fromFile = sheet.Shapes()->AddPictureFileAtMarkers(5, 30, file, 1, 2);
    sheet.AddPictureBetweenMarkers(5, 30, picture(8, 4));
    // Fetched by position: it was the third shape added to this sheet.
    clsPelmoExBookShape *pageOne = sheet.Shapes()->ItemByIndex(3);
    struct Case { clsPelmoExBookShape *shape; int row1, col1, row2, col2; };
    // Two new pages of 40 rows make page 3 current, which adds 80 rows: 5 becomes 85 and 30
    // becomes 110. The offsets of 1 row and 2 columns shift both corners of the second picture,
    // giving 86, 5 and 111, 5.
    const Case cases[] = {
        {image, 85, 3, 110, 3},
        {fromFile, 86, 5, 111, 5},
        {pageOne, 5, 3, 30, 3},
    };
    for (const Case &c : cases) {
        // The extra parentheses are needed: without them the macro would take the commas inside
        // the braces as separators between its arguments.
        EXPECT_EQ((std::array{c.shape->Row1(), c.shape->Col1(), c.shape->Row2(), c.shape->Col2()}),
                  (std::array{c.row1, c.col1, c.row2, c.col2}))
            << "shape " << c.shape->Index();
    }
    EXPECT_EQ(image->Picture().size(), QSize(8, 4));
    EXPECT_EQ(fromFile->PictureFile(), file);
    EXPECT_EQ(pageOne->Picture().size(), QSize(8, 4));
}

// Shapes are found by key and by position; a moved shape is taken out and
// put in front of the one then at the position, or last when the position
// is past the others; the positions follow.
TEST(OutputShapes, shapesAreFoundByKeyAndMovedByPosition)
{
    OpenBook open;
    clsPelmoExBookShapes &shapes = *open.sheet().Shapes();
    for (int i = 0; i < 3; ++i)
        shapes.AddItem(); // keys 1, 2, 3
    // Besides returning the order, each call checks that every shape is found again by its own
    // index and its own key, so the positions are verified after each move.
    const auto keys = [&shapes] {
        std::vector<int32_t> order;
        for (clsPelmoExBookShape *shape : shapes.ItemEnum()) {
            EXPECT_EQ(shapes.ItemByIndex(shape->Index()), shape);
            EXPECT_EQ(shapes.Item(shape->Key()), shape);
            order.push_back(shape->Key());
        }
        return order;
    };
    struct Case { int32_t key, position; std::vector<int32_t> order; };
    // Each case starts from the order the one before it left. The position is counted after the
    // shape is taken out: from 1, 2, 3, moving key 1 to 2 leaves 2, 3 and puts it in front of 3.
    const Case cases[] = {
        {3, 1, {3, 1, 2}},
        {3, 99, {1, 2, 3}},
        {1, 2, {2, 1, 3}},
        {1, 3, {2, 3, 1}}, // two are left: past them, last
        {7, 1, {2, 3, 1}}, // no such key: nothing moves
    };
    for (const Case &c : cases) {
        shapes.MoveItem(c.key, c.position);
        EXPECT_EQ(keys(), c.order) << "key " << c.key << " to " << c.position;
    }
    EXPECT_THROW(shapes.Item(7), VbError);
}

// The print items are keyed by their kind: found by kind and by position,
// moved like the shapes, and all gone after Term; an item's index is its
// position.
TEST(OutputPrintItems, itemsAreFoundByKindAndMovedByPosition)
{
    clsPrintItems items;
    items.Init();
    for (int32_t kind : {PrintItemKind表紙, PrintItemKind抵抗計算書, PrintItemKind入力チェック})
        items.Add(kind);
    // Moves the last item to the front, so the two others each go down one position and their
    // indexes must follow.
    items.MoveItem(PrintItemKind入力チェック, 1);
    items.MoveItem(PrintItemKind系統図, 1); // not present: nothing moves
    const int32_t order[] = {PrintItemKind入力チェック, PrintItemKind表紙, PrintItemKind抵抗計算書};
    for (int32_t position = 1; position <= 3; ++position) {
        clsPrintItem *item = items.ItemByIndex(position);
        EXPECT_EQ(item->Kind(), order[position - 1]);
        EXPECT_EQ(item->Index(), position);
        EXPECT_EQ(items.Item(item->Kind()), item);
    }
    EXPECT_THROW(items.Item(PrintItemKind系統図), VbError);
    EXPECT_THROW(items.ItemByIndex(4), VbError);
    items.Term();
    EXPECT_EQ(items.Count(), 0);
}

TEST(OutputShapes, onlyRegisteredPictureFilesAreDeletedWithTheirShape)
{
    OpenBook open;
    clsPelmoExBookShapes &shapes = *open.sheet().Shapes();
    clsPelmoExBookShape *made = shapes.AddPicture(1, 1, 2, 2, picture(4, 4));
    // The path is read while the shape is still in the collection, because it is needed after
    // Clear to look for the file.
    const QString madeFile = made->PictureFile();
    EXPECT_TRUE(QFileInfo(madeFile).fileName().startsWith(QStringLiteral("PIC")));
    // A picture given as an image is written to a file of its own and entered in the run's file
    // list. That entry decides what Clear deletes; the file passed by path below is not deleted.
    EXPECT_NE(open.files.FindByName(madeFile), nullptr);

    const QString ownFile = open.folder + QStringLiteral("own.png");
    ASSERT_TRUE(picture(4, 4).save(ownFile));
    shapes.AddPictureFile(1, 1, 2, 2, ownFile);

    shapes.Clear();
    EXPECT_FALSE(QFile::exists(madeFile));
    EXPECT_EQ(open.files.FindByName(madeFile), nullptr);
    EXPECT_TRUE(QFile::exists(ownFile)); // not the run's: left alone
    // Clear also starts the keys again at 1, as it does for the sheets.
    EXPECT_EQ(shapes.AddItem()->Key(), 1);
}
