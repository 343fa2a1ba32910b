// Every window a user can open, found by opening it rather than from a list:
// the menus and toolbar buttons of a window are triggered one by one, and
// every window that shows as a result (a modal dialog, or a new top-level
// window such as the drawing editor and its palette) is handed to a
// callback, then closed with its close box. Each dialog's buttons that open
// a further dialog (their captions end in "...") are clicked in turn.
//
// The main window is walked twice on a small table-type project, once with
// a fitting cell current and once with a block of rows chosen, as the
// commands that need either are enabled only then; the drawing editor is
// walked on a new drawing-type project, as a user reaches it. Only the
// commands that open a window (their captions end in "...") are triggered.
//
// The messages the commands and the callback bring need no script: each is
// answered as its default button would and recorded, so that the callback
// can count them.
//
// Each modal dialog found keeps the way it was opened (the command, then the
// buttons clicked in the dialogs on the way), so that a test can open it
// again after ending it and see what it kept.
#pragma once

#include "common/WindowWalker.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QToolBar>

#include <memory>
#include <vector>

namespace testsupport {

class WindowDiscovery : public WindowWalk
{
protected:
    using Visit = std::function<void(QWidget *window)>;

    // Which part of the program to walk, so that the walk runs as several
    // tests of a bounded time.
    enum class Part { MainWindow, Editor };

    // While it lives, messages nobody scripted are answered by their
    // default button and recorded, not reported; other failures are.
    class AnyMessage
    {
    public:
        AnyMessage()
            : m_previous(ui::script::setFailureHandler([](const QString &message) {
                  if (!message.startsWith(QStringLiteral("unexpected")))
                      ADD_FAILURE() << message.toStdString();
              }))
        {
        }
        ~AnyMessage() { ui::script::setFailureHandler(m_previous); }
        AnyMessage(const AnyMessage &) = delete;
        AnyMessage &operator=(const AnyMessage &) = delete;

    private:
        ui::script::FailureHandler m_previous;
    };

    void discover(Part part, const Visit &visit)
    {
        m_visit = visit;
        prepareTableProject();
        frmCanvasMain *editor = part == Part::Editor ? openEditorOnNewDrawing() : nullptr;
        // The walk does not know which messages its commands ask; the way to
        // the windows is scripted, so that a message on it fails the test
        // rather than being answered by its default button.
        const AnyMessage anyMessage;
        if (part == Part::MainWindow) {
            visitOnce(form);
            const auto fittingCell = [this] { clickCell(shelltest::C::Type, 1); };
            const auto blockOfRows = [this] {
                clickCell(shelltest::C::Name, 1);
                grid->SetSelection(-1, 1, -1, 3);
            };
            for (const auto &choose : {std::function<void()>(fittingCell), std::function<void()>(blockOfRows)})
                triggerAll(form, choose);
        } else {
            if (!editor) {
                ADD_FAILURE() << "the drawing editor did not open";
            } else {
                for (QWidget *shown : QApplication::topLevelWidgets())
                    if (shown->isVisible() && shown != form)
                        visitOnce(shown);
                triggerAll(editor, [] {});
            }
        }
    }

    // The names of the windows visited, in the order found.
    QStringList visitedWindows() const { return m_visited; }

    // How a modal dialog the walk found was opened: the command, then the
    // buttons clicked in the dialogs that led to it.
    struct Opening
    {
        QString name;
        std::vector<std::function<void()>> steps;
    };

    // The modal dialogs found, in the order found.
    const std::vector<Opening> &openings() const { return m_openings; }

    // Opens the dialog of `opening` again the way the walk opened it and
    // hands it, shown, to `visit` from inside its event loop. A dialog that
    // visit leaves open is then cancelled, and so are the dialogs on the
    // way. Returns whether the dialog showed; another dialog shown in its
    // place fails the test, as the way of opening it no longer holds.
    bool reopen(const Opening &opening, const Visit &visit)
    {
        bool same = false;
        const bool shown = reopenFrom(opening.steps, 0, [&](QWidget *dialog) {
            same = windowName(dialog) == opening.name;
            if (same)
                visit(dialog);
            else
                ADD_FAILURE() << opening.name.toStdString() << " opened again as "
                              << windowName(dialog).toStdString();
        });
        return shown && same;
    }

    // Runs `command` and hands each window it shows to `visit`, as the
    // commands of the menus are walked: for the walks that reach windows
    // by other ways than a command (a click on the drawing). A dialog it
    // shows records `again`, when given, as the way to open it anew: a
    // command that first brings back what `command` relies on (a tool
    // chosen, an object under the mouse), which the walk may have changed
    // since.
    void triggerAndVisit(const std::function<void()> &command, const Visit &visit,
                         const std::function<void()> &again = {})
    {
        m_visit = visit;
        trigger(command, again);
    }

private:
    // Whether an action opens a window: its caption ends in "...", as the
    // program's commands that open one do. The others act on the project
    // (cut, delete, insert) or end a window, which would leave the walk
    // fewer rows or no window to walk.
    static bool opensAWindow(const QAction *action)
    {
        const QString caption = action->text();
        return caption.endsWith(QStringLiteral("...")) || caption.endsWith(QChar(0x2026));
    }

    static void collect(QList<QAction *> &into, const QList<QAction *> &actions)
    {
        for (QAction *action : actions) {
            if (action->isSeparator() || into.contains(action))
                continue;
            if (action->menu())
                collect(into, action->menu()->actions());
            else
                into << action;
        }
    }

    // The menu bar's commands and the toolbars' buttons of `window`.
    static QList<QAction *> commandsOf(QWidget *window)
    {
        QList<QAction *> actions;
        if (auto *main = qobject_cast<QMainWindow *>(window))
            collect(actions, main->menuBar()->actions());
        for (QToolBar *bar : window->findChildren<QToolBar *>())
            if (bar->window() == window)
                collect(actions, bar->actions());
        return actions;
    }

    void triggerAll(QWidget *window, const std::function<void()> &choose)
    {
        QPointer<QWidget> owner(window);
        for (const QPointer<QAction> action : commandsOf(window)) {
            if (!owner || !action || !opensAWindow(action))
                continue;
            choose();
            QCoreApplication::processEvents();
            if (!action->isVisible() || !action->isEnabled())
                continue;
            SCOPED_TRACE(action->objectName().toStdString() + " " + action->text().toStdString());
            // The window's activation and the choice are part of the
            // command, so that the command opens its dialog again after
            // other dialogs have closed and moved the current cell.
            trigger([owner, choose, action] {
                if (!owner || !action)
                    return;
                QApplication::setActiveWindow(owner);
                choose();
                QCoreApplication::processEvents();
                action->trigger();
            });
        }
    }

    // Runs `command`; a modal dialog it shows is visited from inside its
    // event loop and closed, a window it shows is visited after it. The
    // dialog's opening records `again` in place of `command` when given.
    void trigger(const std::function<void()> &command, const std::function<void()> &again = {})
    {
        QSet<QWidget *> before;
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (shown->isVisible())
                before.insert(shown);
        // The watch ends with the command: a poll left queued would take a
        // dialog of a later command, or of the next test once this fixture
        // is gone.
        const std::shared_ptr<bool> ended = armForDialog(before);
        m_path.push_back(again ? again : command);
        command();
        QCoreApplication::processEvents();
        m_path.pop_back();
        *ended = true;
        QList<QPointer<QWidget>> windows;
        for (QWidget *shown : QApplication::topLevelWidgets())
            windows << shown;
        for (const QPointer<QWidget> &window : windows) {
            if (!window || !window->isVisible() || before.contains(window) || qobject_cast<QMenu *>(window.data()))
                continue;
            visitOnce(window);
            if (window)
                window->close();
        }
    }

    // Watches for a modal dialog that was not shown before and visits it,
    // until the flag returned is set.
    std::shared_ptr<bool> armForDialog(const QSet<QWidget *> &before)
    {
        return watchForDialog(before, [this](const QPointer<QWidget> &dialog) {
            if (!m_visited.contains(windowName(dialog)))
                m_openings.push_back({windowName(dialog), m_path});
            visitOnce(dialog);
            openFurtherDialogs(dialog);
        });
    }

    // Hands the first modal dialog shown that was not shown before to
    // `onShown`, then closes it, until the flag returned is set.
    static std::shared_ptr<bool> watchForDialog(const QSet<QWidget *> &before,
                                                const std::function<void(const QPointer<QWidget> &)> &onShown)
    {
        auto ended = std::make_shared<bool>(false);
        auto tries = std::make_shared<int>(200);
        auto poll = std::make_shared<std::function<void()>>();
        QPointer<QWidget> previousModal = QApplication::activeModalWidget();
        *poll = [ended, tries, poll, previousModal, before, onShown] {
            if (*ended) {
                *poll = nullptr;
                return;
            }
            QWidget *shown = QApplication::activeModalWidget();
            if (shown && shown != previousModal && !before.contains(shown)) {
                QPointer<QWidget> dialog(shown);
                onShown(dialog);
                closeDialog(dialog);
                *poll = nullptr; // breaks the cycle of the shared function
                return;
            }
            if (--*tries > 0)
                QTimer::singleShot(0, *poll);
            else
                *poll = nullptr;
        };
        QTimer::singleShot(0, *poll);
        return ended;
    }

    bool reopenFrom(const std::vector<std::function<void()>> &steps, size_t step, const Visit &visit)
    {
        if (step >= steps.size())
            return false;
        QSet<QWidget *> before;
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (shown->isVisible())
                before.insert(shown);
        bool shown = false;
        const std::shared_ptr<bool> ended =
            watchForDialog(before, [this, &steps, step, &visit, &shown](const QPointer<QWidget> &dialog) {
                if (step + 1 < steps.size()) {
                    shown = reopenFrom(steps, step + 1, visit);
                } else {
                    shown = true;
                    visit(dialog);
                }
            });
        steps[step]();
        QCoreApplication::processEvents();
        *ended = true;
        return shown;
    }

    // Clicks each button of `dialog` whose caption says it opens a dialog.
    void openFurtherDialogs(const QPointer<QWidget> &dialog)
    {
        if (!dialog)
            return;
        for (const QPointer<QPushButton> button : dialog->findChildren<QPushButton *>()) {
            if (!dialog || !button || !button->isVisibleTo(dialog) || !button->isEnabled())
                continue;
            const QString caption = button->text();
            if (!caption.endsWith(QStringLiteral("...")) && !caption.endsWith(QChar(0x2026)))
                continue;
            SCOPED_TRACE(caption.toStdString());
            // Found by its caption in the dialog shown then, so that the
            // click opens the further dialog again from a new instance.
            trigger([caption] {
                if (QWidget *shown = QApplication::activeModalWidget())
                    for (QPushButton *again : shown->findChildren<QPushButton *>())
                        if (again->text() == caption && again->isVisibleTo(shown) && again->isEnabled()) {
                            again->click();
                            break;
                        }
            });
        }
    }

    static void closeDialog(const QPointer<QWidget> &dialog)
    {
        // The close box, as a user ends a dialog; a dialog whose close box
        // keeps it open (a value refused) is cancelled, and finally ended.
        if (dialog && dialog->isVisible())
            dialog->close();
        if (auto *box = qobject_cast<QDialog *>(dialog.data()); box && box->isVisible())
            box->reject();
        if (auto *box = qobject_cast<QDialog *>(dialog.data()); box && box->isVisible())
            box->QDialog::done(QDialog::Rejected);
    }

    // A window's name, else its class (the message boxes' and common
    // dialogs' windows are never shown under the script).
    static QString windowName(const QWidget *window)
    {
        return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                              : window->objectName();
    }

    void visitOnce(QWidget *window)
    {
        if (!window)
            return;
        const QString name = windowName(window);
        if (m_visited.contains(name))
            return;
        m_visited << name;
        SCOPED_TRACE(name.toStdString());
        m_visit(window);
    }

    Visit m_visit;
    QStringList m_visited;
    std::vector<Opening> m_openings;
    // The steps that opened the dialog being walked.
    std::vector<std::function<void()>> m_path;
};

} // namespace testsupport
