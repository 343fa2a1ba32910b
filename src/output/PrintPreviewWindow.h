// The print preview: the printed pages of an output, one at a time, each on
// its own sheet's paper and orientation, painted through the same page
// painting as the printer and the PDF. A page is painted only when it is
// shown, so the window opens on its first page at once however long the
// output is. Nothing in it can be changed; it is closed with 閉じる or Esc.
#pragma once

#include "output/workbook/WorkbookPrinter.h"

#include <QDialog>
#include <QImage>

#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

class PrintPreviewWindow : public QDialog
{
    Q_OBJECT

public:
    // The book must outlive the window.
    explicit PrintPreviewWindow(const xlsx::Workbook &book, QWidget *parent = nullptr);
    ~PrintPreviewWindow() override;

    // Shows the pages modally; returns when the user closes the window.
    static void ShowModal(const xlsx::Workbook &book, QWidget *parent = nullptr);

    QPushButton *cmdFirst = nullptr;
    QPushButton *cmdPrevious = nullptr;
    QPushButton *cmdNext = nullptr;
    QPushButton *cmdLast = nullptr;
    QSpinBox *spnPage = nullptr; // the page shown, 1-based
    QLabel *lblPageCount = nullptr;
    QLabel *lblSheet = nullptr;
    QPushButton *cmdZoom = nullptr; // checked: the paper at its real size
    QPushButton *cmdClose = nullptr;

    int pageCount() const { return m_pages->count(); }
    // The page shown, 0-based.
    int currentPage() const { return m_current; }
    void showPage(int index);
    // The picture of the page as it is on screen; null before it is painted.
    QImage shownImage() const;

Q_SIGNALS:
    // A page has reached the screen (emitted once it is painted).
    void pageShown(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class PageView;

    void updateControls();

    std::unique_ptr<xlsx::WorkbookPages> m_pages;
    int m_current = 0;
    QScrollArea *m_scroll = nullptr;
    PageView *m_view = nullptr;
};
