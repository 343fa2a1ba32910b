// Every window a user can open, found by opening it rather than from a list:
// every enabled command of a window (its menus, its pop-up menus and its
// toolbars' buttons) is triggered one by one, and every window that shows
// as a result (a modal dialog, or a new top-level window such as the
// drawing editor and its palette) is handed to a callback, then closed with
// its close box. Each dialog's buttons that open a further dialog (their
// captions end in "...") are clicked in turn.
//
// The main window is walked three times on a small table-type project
// saved under a name of its own, once with a fitting cell current, once
// with a block of rows chosen and once with the system selector focused, as
// the commands that need either are enabled, or do what they do, only
// then; the drawing editor is walked on a new drawing-type project, as a
// user reaches it, with its system selector focused and as the commands
// leave it. The project is saved so that the commands that first ask
// whether to save changes (a new project, opening one) go straight to their
// dialogs, and the recent files' commands are there. The commands do what
// they do:
// - one that changed the project (cut, delete, insert, paste, an edit left
//   unsaved) is followed by the project made and saved again, so that the
//   next command finds its rows and no question in its way;
// - the commands that end the program say so by their menu role and are
//   triggered last; a walked window that a command closed (the editor's
//   閉じる, or the end of the program) is opened again, so that later
//   commands, and a dialog opened again after the walk, find a window;
// - an address or document handed to the desktop is recorded instead of
//   starting a program;
// - an entry a command shows inside the walked window (the system name's
//   box, shown in place of the selector) is handed to a callback the first
//   time, with a way to show it again, and then left with Escape.
//
// The messages the commands and the callback bring need no script: each is
// answered as its default button would and recorded, so that the callback
// can count them.
//
// A dialog is known by its name and, as one dialog serves several commands
// (a new project's and a project's properties), by its title: each is
// visited once.
//
// Each modal dialog found keeps the way it was opened (the command, then the
// buttons clicked in the dialogs on the way), so that a test can open it
// again after ending it and see what it kept.
#pragma once

#include "common/EntryBattery.h"
#include "common/WindowWalker.h"
#include "platform/win32/Shell.h"
#include "shell/frmHelp.h"
#include "shell/modHelp.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace testsupport {

class WindowDiscovery : public WindowWalk
{
protected:
    void TearDown() override
    {
        frmHelp::unload();
        modHelp::HelpFile.clear();
        WindowWalk::TearDown();
    }

    using Visit = std::function<void(QWidget *window)>;

    // Which part of the program to walk, so that the walk runs as several
    // tests of a bounded time.
    enum class Part { MainWindow, Editor };

    // Which messages nobody scripted need no script: those of any step
    // (a walk, whose commands ask what the walk does not know), or only
    // those of the actions whose messages the entry battery counts and
    // checks (entrybattery::CountedMessages).
    enum class Unscripted { AnyStep, CountedActions };

    // While it lives, messages nobody scripted are answered by their
    // default button and recorded, not reported, where `unscripted` allows
    // them; elsewhere they fail, as every other failure of the script does.
    class AnyMessage
    {
    public:
        explicit AnyMessage(Unscripted unscripted = Unscripted::AnyStep)
            : m_previous(ui::script::setFailureHandler([unscripted](const QString &message) {
                  if (!message.startsWith(QStringLiteral("unexpected")) ||
                      (unscripted == Unscripted::CountedActions && !entrybattery::CountedMessages::active() &&
                       !metOnTheWay()))
                      ADD_FAILURE() << message.toStdString();
              }))
        {
        }
        ~AnyMessage() { ui::script::setFailureHandler(m_previous); }
        AnyMessage(const AnyMessage &) = delete;
        AnyMessage &operator=(const AnyMessage &) = delete;

    private:
        // Whether the message just shown is one the walk met on the way to
        // the dialog being opened again (a question its command asks first),
        // which is answered as the walk answered it.
        static bool metOnTheWay()
        {
            const ui::ShownCalls shown = ui::script::shown();
            return !shown.empty() && shown.back().kind == ui::DialogKind::MsgBox &&
                   onTheWay().contains(shown.back().prompt);
        }

        ui::script::FailureHandler m_previous;
    };

    // An entry shown inside a walked window, named "window/entry", and the
    // way to have it shown again once a commit has hidden it (null when it
    // cannot be).
    using VisitInPlace = std::function<void(const QString &name, const std::function<QLineEdit *()> &reopen)>;

    void discover(Part part, const Visit &visit, const VisitInPlace &visitInPlace = {})
    {
        m_visit = visit;
        m_visitInPlace = visitInPlace;
        // The help the build makes, as an installed program has it, so
        // that its commands show the help window rather than say it is
        // missing.
        modHelp::HelpFile = testsupport::binaryDir() + QStringLiteral("/data/help/contents.xml");
        if (part == Part::MainWindow)
            prepareSavedTableProject();
        else
            prepareTableProject();
        frmCanvasMain *editor = part == Part::Editor ? openEditorOnNewDrawing() : nullptr;
        // The walk does not know which messages its commands ask; the way to
        // the windows is scripted, so that a message on it fails the test
        // rather than being answered by its default button.
        const AnyMessage anyMessage;
        const DesktopKeptOut desktop(m_handedToDesktop);
        if (part == Part::MainWindow) {
            visitOnce(form);
            Walked main;
            main.current = []() -> QWidget * {
                if (!frmMain::isLoaded() || !frmMain::instance()->isVisible())
                    return nullptr;
                return frmMain::instance();
            };
            main.reopen = [this] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                frmMain::unload();
                form = window();
                form->resize(1200, 800);
                QApplication::setActiveWindow(form);
                grid = form->ssKeitouMeisai;
                prepareSavedTableProject();
            };
            main.project = &WindowDiscovery::mainProject;
            main.unsaved = [] { return gBukkenData && gBukkenData->IsOpen() && gBukkenData->Changed(); };
            main.save = [this] { saveUnderNewName(); };
            main.prepareAgain = [this] {
                if (gBukkenData && gBukkenData->Changed())
                    script->expect(ui::Answer::msgBox(ui::vbNo));
                prepareSavedTableProject();
            };
            const auto fittingCell = [this] { clickCell(shelltest::C::Type, 1); };
            const auto blockOfRows = [this] {
                clickCell(shelltest::C::Name, 1);
                grid->SetSelection(-1, 1, -1, 3);
            };
            const auto systemSelector = [this] { form->cmbKeitou->setFocus(Qt::MouseFocusReason); };
            m_walked = main;
            triggerAll(main, {fittingCell, blockOfRows, systemSelector});
        } else {
            if (!editor) {
                ADD_FAILURE() << "the drawing editor did not open";
            } else {
                for (QWidget *shown : QApplication::topLevelWidgets())
                    if (shown->isVisible() && shown != form)
                        visitOnce(shown);
                Walked drawing;
                drawing.current = []() -> QWidget * {
                    if (!frmCanvasMain::loaded() || !frmCanvasMain::instance()->isVisible())
                        return nullptr;
                    return frmCanvasMain::instance();
                };
                drawing.reopen = [this] {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    if (!openEditorOnNewDrawing())
                        ADD_FAILURE() << "the drawing editor did not open again";
                };
                const auto systemSelector = [] {
                    if (frmCanvasMain::loaded())
                        frmCanvasMain::instance()->cmbKeitou->setFocus(Qt::MouseFocusReason);
                };
                m_walked = drawing;
                m_prepared = drawing.project();
                triggerAll(drawing, {systemSelector, [] {}});
            }
        }
    }

    VisitInPlace m_visitInPlace;
    QStringList m_inPlace;

    // The addresses and documents the commands handed to the desktop.
    QStringList handedToDesktop() const { return m_handedToDesktop; }

    // The names of the windows visited, in the order found.
    QStringList visitedWindows() const { return m_visited; }

    // The entries shown in place and walked, by name.
    QStringList inPlaceEntries() const { return m_inPlace; }

    // Whether a command asked for a common dialog of `kind`: those are
    // answered by the script, never shown as windows.
    static bool asked(ui::DialogKind kind)
    {
        const ui::ShownCalls calls = ui::script::shown();
        return std::any_of(calls.begin(), calls.end(),
                           [kind](const ui::Shown &shown) { return shown.kind == kind; });
    }

    // How a modal dialog the walk found was opened: the command, then the
    // buttons clicked in the dialogs that led to it.
    struct Opening
    {
        QString name;
        std::vector<std::function<void()>> steps;
        // The messages shown on the way, before the dialog showed.
        QStringList messages;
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
        // As the walk's commands found it (a dialog ended with OK may have
        // made a new project, or left an edit unsaved).
        if (m_walked)
            readyForCommand(*m_walked);
        const QStringList saved = std::exchange(onTheWay(), opening.messages);
        const auto restore = qScopeGuard([&saved] { onTheWay() = saved; });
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

    // Runs `show`; each entry it shows in `window` that was not shown
    // before is handed, the first time its name is met, to the in-place
    // callback with a way to show it again (`again`, after a commit hid
    // it). Returns the first entry it showed, while still shown.
    QPointer<QLineEdit> showAndVisitEntries(QWidget *window, const std::function<void()> &again,
                                            const std::function<void()> &show)
    {
        const QPointer<QWidget> kept(window);
        const auto shownEntries = [kept] {
            QList<QLineEdit *> shown;
            if (kept)
                for (QLineEdit *box : kept->findChildren<QLineEdit *>())
                    if (box->isVisible() && entrybattery::reachable(box, box->window()))
                        shown << box;
            return shown;
        };
        const QList<QLineEdit *> before = shownEntries();
        show();
        QPointer<QLineEdit> first;
        for (QLineEdit *box : shownEntries()) {
            if (before.contains(box))
                continue;
            QPointer<QLineEdit> entry(box);
            if (!first)
                first = entry;
            const QString name =
                entrybattery::nameOf(box->window()) + QStringLiteral("/") + entrybattery::nameOf(box);
            if (m_inPlace.contains(name) || !m_visitInPlace)
                continue;
            m_inPlace << name;
            SCOPED_TRACE(name.toStdString());
            const auto reopen = [entry, again, shownEntries]() -> QLineEdit * {
                if (entry && entry->isVisible())
                    return entry;
                const QList<QLineEdit *> hidden = shownEntries();
                again();
                for (QLineEdit *shown : shownEntries())
                    if (!hidden.contains(shown))
                        return shown;
                return nullptr;
            };
            m_visitInPlace(name, reopen);
        }
        return first && first->isVisible() ? first : QPointer<QLineEdit>();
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
    // A window being walked: how to find it while it is shown (none once a
    // command closed it) and open it again; what it shows of the project
    // and how to make that again after a command changed it.
    struct Walked
    {
        std::function<QWidget *()> current;
        std::function<void()> reopen;
        std::function<QString()> project = [] { return QString(); };
        std::function<void()> prepareAgain = [] {};
        // Whether an edit is left unsaved, which the next command would
        // first ask to save, and how to save it so that it is kept.
        std::function<bool()> unsaved = [] { return false; };
        std::function<void()> save = [] {};
    };

    // While it lives, what the program hands to the desktop (a web address,
    // a document) is recorded instead of starting a program.
    class DesktopKeptOut
    {
    public:
        explicit DesktopKeptOut(QStringList &handed)
        {
            win32::setShellOpenHook([&handed](const QUrl &url) {
                handed << url.toString();
                return true;
            });
        }
        ~DesktopKeptOut() { win32::setShellOpenHook({}); }
        DesktopKeptOut(const DesktopKeptOut &) = delete;
        DesktopKeptOut &operator=(const DesktopKeptOut &) = delete;
    };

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

    // The commands of `window`: its menu bar's, its pop-up menus' and its
    // toolbars' buttons.
    static QList<QAction *> commandsOf(QWidget *window)
    {
        QList<QAction *> actions;
        if (!window)
            return actions;
        if (auto *main = qobject_cast<QMainWindow *>(window))
            collect(actions, main->menuBar()->actions());
        for (QMenu *menu : window->findChildren<QMenu *>())
            if (menu->parentWidget() == window)
                collect(actions, menu->actions());
        for (QToolBar *bar : window->findChildren<QToolBar *>())
            if (bar->window() == window)
                collect(actions, bar->actions());
        return actions;
    }

    // A command by its name, else its caption, found again in the window
    // shown now (a window opened again has commands of its own). A named
    // command's caption may change meanwhile: a recent file's names the
    // file saved last.
    static QString keyOf(const QAction *action)
    {
        return action->objectName().isEmpty() ? action->text() : action->objectName();
    }

    static QAction *commandOf(QWidget *window, const QString &key)
    {
        for (QAction *action : commandsOf(window))
            if (keyOf(action) == key)
                return action;
        return nullptr;
    }

    // Brings the walked window back as the commands expect it: shown, its
    // project as prepared, and an edit a dialog stored there saved, so that
    // no save question stands in a command's way and a dialog opened again
    // shows what it kept.
    void readyForCommand(const Walked &walked)
    {
        if (!walked.current())
            walked.reopen();
        if (walked.project() != m_prepared)
            walked.prepareAgain();
        if (walked.unsaved())
            walked.save();
        m_prepared = walked.project();
    }

    // Triggers every command of the walked window after each choice (a
    // command that showed a window after one is not triggered again), and
    // the commands that end the program once at the end. An entry a command
    // shows in the window is walked in place.
    void triggerAll(const Walked &walked, const std::vector<std::function<void()>> &choices)
    {
        QStringList commands;
        QStringList ending;
        for (const QAction *action : commandsOf(walked.current()))
            (action->menuRole() == QAction::QuitRole ? ending : commands) << keyOf(action);
        QStringList showedAWindow;
        const auto triggerEach = [&](const QStringList &keys, const std::function<void()> &choose) {
            for (const QString &key : keys) {
                if (showedAWindow.contains(key))
                    continue;
                readyForCommand(walked);
                choose();
                QCoreApplication::processEvents();
                const QAction *action = commandOf(walked.current(), key);
                if (!action || !action->isVisible() || !action->isEnabled())
                    continue;
                SCOPED_TRACE(key.toStdString());
                // The window's activation and the choice are part of the
                // command, so that the command opens its dialog again after
                // other dialogs have closed and moved the current cell, and
                // in a window opened again.
                const auto command = [walked, choose, key] {
                    QWidget *window = walked.current();
                    if (!window)
                        return;
                    QApplication::setActiveWindow(window);
                    choose();
                    QCoreApplication::processEvents();
                    if (QAction *again = commandOf(window, key); again && again->isEnabled())
                        again->trigger();
                };
                bool showed = false;
                const QPointer<QLineEdit> entry = showAndVisitEntries(
                    walked.current(), [this, command] { trigger(command); },
                    [&] { showed = trigger(command); });
                if (showed)
                    showedAWindow << key;
                // Left as a user leaves an edit he does not want.
                if (entry && entry->isVisible())
                    entrybattery::closingWhatItOpens([entry] {
                        if (entry)
                            QTest::keyClick(entry, Qt::Key_Escape);
                        QCoreApplication::processEvents();
                    });
            }
        };
        for (const std::function<void()> &choose : choices)
            triggerEach(commands, choose);
        triggerEach(ending, choices.back());
        if (!walked.current())
            walked.reopen();
    }

    // Runs `command`; a modal dialog it shows is visited from inside its
    // event loop and closed, a window it shows is visited after it. The
    // dialog's opening records `again` in place of `command` when given.
    // Returns whether a window showed.
    bool trigger(const std::function<void()> &command, const std::function<void()> &again = {})
    {
        bool showed = false;
        QSet<QWidget *> before;
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (shown->isVisible())
                before.insert(shown);
        // The watch ends with the command: a poll left queued would take a
        // dialog of a later command, or of the next test once this fixture
        // is gone.
        const std::shared_ptr<bool> ended = armForDialog(before, showed);
        m_path.push_back(again ? again : command);
        m_pathShown.push_back(ui::script::shown().size());
        command();
        QCoreApplication::processEvents();
        m_path.pop_back();
        m_pathShown.pop_back();
        *ended = true;
        QList<QPointer<QWidget>> windows;
        for (QWidget *shown : QApplication::topLevelWidgets())
            windows << shown;
        for (const QPointer<QWidget> &window : windows) {
            if (!window || !window->isVisible() || before.contains(window) ||
                qobject_cast<QMenu *>(window.data()))
                continue;
            showed = true;
            visitOnce(window);
            if (window)
                window->close();
        }
        return showed;
    }

    // Watches for a modal dialog that was not shown before and visits it,
    // until the flag returned is set.
    std::shared_ptr<bool> armForDialog(const QSet<QWidget *> &before, bool &showed)
    {
        return watchForDialog(before, [this, &showed](const QPointer<QWidget> &dialog) {
            showed = true;
            if (!m_visited.contains(windowName(dialog))) {
                QStringList messages;
                const ui::ShownCalls shown = ui::script::shown();
                for (size_t i = m_pathShown.empty() ? shown.size() : m_pathShown.front(); i < shown.size();
                     ++i)
                    if (shown[i].kind == ui::DialogKind::MsgBox)
                        messages << shown[i].prompt;
                m_openings.push_back({windowName(dialog), m_path, messages});
            }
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
    // dialogs' windows are never shown under the script); a dialog's with
    // its title, which tells what the dialog is shown for.
    static QString windowName(const QWidget *window)
    {
        const QString name = window->objectName().isEmpty()
                                 ? QString::fromLatin1(window->metaObject()->className())
                                 : window->objectName();
        if (qobject_cast<const QDialog *>(window) && !window->windowTitle().isEmpty())
            return name + QStringLiteral("「") + window->windowTitle() + QStringLiteral("」");
        return name;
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

    // What the main window shows of its project.
    static QString mainProject() { return gBukkenData ? shelltest::rowsOf(gBukkenData, 6) : QString(); }

    // The main window's project saved under a name of its own in the
    // documents folder, each time a new one.
    void saveUnderNewName()
    {
        script->expect(ui::Answer::save(docs + QStringLiteral("walked%1.zel").arg(++m_saved)));
        form->mnuFileSaveAs_Click();
        QCoreApplication::processEvents();
    }

    // A table-type project, saved.
    void prepareSavedTableProject()
    {
        prepareTableProject();
        saveUnderNewName();
        m_prepared = mainProject();
    }

    Visit m_visit;
    int m_saved = 0;
    // The window whose commands are walked, and its project as last prepared.
    std::optional<Walked> m_walked;
    QString m_prepared;
    QStringList m_visited;
    QStringList m_handedToDesktop;
    std::vector<Opening> m_openings;
    // The steps that opened the dialog being walked, and the number of
    // messages shown when each began.
    std::vector<std::function<void()>> m_path;
    std::vector<size_t> m_pathShown;

    // The messages met on the way to the dialog being opened again.
    static QStringList &onTheWay()
    {
        static QStringList prompts;
        return prompts;
    }
};

} // namespace testsupport
