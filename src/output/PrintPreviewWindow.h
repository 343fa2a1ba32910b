// The print preview: the printed pages of an output, one at a time, each on
// its own sheet's paper and orientation, painted through the same page
// painting as the printer and the PDF. A page is painted only when it is
// shown, so the window opens on its first page at once however long the
// output is. Its pages may still be being made when it opens: it then shows
// those made so far, counts on as more come, and a page asked for before it
// is made is waited for. Nothing in it can be changed; it is closed with
// 閉じる or Esc.
#pragma once

#include "output/workbook/WorkbookPrinter.h"

#include <QDialog>
#include <QImage>

#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

class PrintPreviewWindow : public QDialog
{
    Q_OBJECT

public:
    // The pages of a finished book, which must outlive the window.
    explicit PrintPreviewWindow(const xlsx::Workbook &book, QWidget *parent = nullptr);
    // A preview whose pages are being made: it shows the pages of the
    // sheets added (addSheet) and waits for more until setComplete.
    explicit PrintPreviewWindow(QWidget *parent = nullptr);
    ~PrintPreviewWindow() override;

    // Shows the pages modally; returns when the user closes the window.
    static void ShowModal(const xlsx::Workbook &book, QWidget *parent = nullptr);

    // Adds the pages of a finished sheet: the only sheet of `sheet`, a book
    // that holds the formats it prints with.
    void addSheet(std::unique_ptr<xlsx::Workbook> sheet);
    // No more pages come.
    void setComplete();
    bool isComplete() const { return m_complete; }

    QPushButton *cmdFirst = nullptr;
    QPushButton *cmdPrevious = nullptr;
    QPushButton *cmdNext = nullptr;
    QPushButton *cmdLast = nullptr;
    QSpinBox *spnPage = nullptr; // the page shown, 1-based
    QLabel *lblPageCount = nullptr;
    QLabel *lblSheet = nullptr;
    QPushButton *cmdZoom = nullptr; // checked: the paper at its real size
    QPushButton *cmdClose = nullptr;

    // The pages made so far (all of them once complete).
    int pageCount() const { return m_pageCount; }
    // The page shown or waited for, 0-based.
    int currentPage() const { return m_current; }
    // Turns to the page. One not made yet is waited for; past the end of a
    // complete preview, the last page is shown.
    void showPage(int index);
    // Turns to the last page, once it is known which that is.
    void showLastPage();
    // The picture of the page as it is on screen; null before it is painted
    // and while the page is waited for.
    QImage shownImage() const;

    // Shows a widget in a panel at the foot of the page area, on the right,
    // over the pages: the progress of the output while its pages are made.
    // The panel holds the widget as a child until it is given another
    // parent; nullptr hides the panel.
    void setCornerPanel(QWidget *content);

    // The page's paper in points, turned as its sheet prints, its sheet's
    // name, and its painting (see xlsx::WorkbookPages); only for pages made.
    QSizeF paperPoints(int index) const;
    QString sheetName(int index) const;
    void paintPage(QPainter &painter, int index) const;

Q_SIGNALS:
    // A page has reached the screen (emitted once it is painted).
    void pageShown(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class PageView;

    // The pages of one book: a whole finished book, or one sheet of an
    // output being made, which the window then keeps.
    struct Part
    {
        std::unique_ptr<xlsx::Workbook> book;
        std::unique_ptr<xlsx::WorkbookPages> pages;
        int first = 0; // the part's first page among all
    };

    void build();
    // Shows the page, or waits for it; m_toLast stays as it is.
    void turnTo(int index);
    void addPages(std::unique_ptr<xlsx::Workbook> book, const xlsx::Workbook &pagesOf);
    // The part of a page made, and the page's index within it.
    std::pair<const Part *, int> partOf(int index) const;
    void updateControls();
    void placeCornerPanel();

    std::vector<Part> m_parts;
    int m_pageCount = 0;
    bool m_complete = false;
    int m_current = 0;
    bool m_toLast = false; // the last page is waited for
    QScrollArea *m_scroll = nullptr;
    PageView *m_view = nullptr;
    QFrame *m_corner = nullptr;
};
