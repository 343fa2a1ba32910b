// The help window: the help's pages in a text browser beside a contents tree
// and a keyword index. It needs no web browser. There is one, opened by F1
// and by Help > 目次とキーワード; it stays open beside the program's windows.
//
// While a modal dialog runs, every other top-level window is blocked. So the
// help window, opened from a modal dialog, becomes a window of that dialog
// (still a separate window of its own) and reads and scrolls there; when the
// dialog closes, the help window stays open and goes back to being a window
// of its own. A window that disables itself (the main window while the
// drawing editor is open) does not disable the help that belongs to it.
#pragma once

#include "shell/HelpContents.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmHelp : public QWidget
{
    Q_OBJECT
public:
    // The window over the help folder of contentsFile ("…/contents.xml"),
    // created on first use; reloaded when the folder changed.
    static frmHelp *instance(const QString &contentsFile);
    // The window when it exists, else null.
    static frmHelp *existing();
    static void unload();

    // Shows the page of a help context id (for a window of class
    // windowClass) and brings the window up. An id without a topic shows
    // the first page, the contents. False when the help cannot be read.
    bool ShowTopic(int32_t HelpContextID, const QString &windowClass = QString());

    const HelpContents &contents() const { return m_contents; }
    // The page shown (index into contents().pages()), -1 before any.
    int currentTopic() const { return m_current; }

    QTabWidget *tabNavigation = nullptr;
    QTreeWidget *tvwContents = nullptr;
    QLineEdit *txtKeyword = nullptr;
    QTreeWidget *tvwKeyword = nullptr;
    QPushButton *cmdKeywordShow = nullptr;
    QToolButton *cmdBack = nullptr;
    QToolButton *cmdForward = nullptr;
    QToolButton *cmdHome = nullptr;
    QTextBrowser *txtTopic = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit frmHelp(QWidget *parent = nullptr);
    bool loadContents(const QString &folder);
    void fillContents(const QList<HelpTopic> &topics);
    void fillKeywords();
    void showPage(int topic);
    void onSourceChanged();
    void selectKeyword(const QString &text);
    void showKeyword(QTreeWidgetItem *item);
    // Makes the window a window of the one it is asked from: the modal
    // dialog in front, else the active window, so that it stays above it.
    void followCaller();
    void setOwner(QWidget *owner);

    HelpContents m_contents;
    bool m_loaded = false;
    bool m_placed = false;
    int m_current = -1;
    QPointer<QWidget> m_owner;
};
