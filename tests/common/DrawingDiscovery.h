// The windows and entries of the drawing editor that no command opens,
// found as a user reaches them: each tool of the palette (its checkable
// buttons, enumerated) is used on the canvas, first on empty places of the
// drawing (a click, a double-click, a right click with its context menu, a
// drag), then on one object of each kind the tools drew there (a click, a
// double-click, a right click). Every modal dialog that shows on the way
// is handed to a callback and closed; every entry that shows inside the
// editor (a text typed in place) is handed to another callback with a way
// to show it again, then left as a user leaves it, with a short text and
// Enter. The context menus of the editor's other widgets are opened too,
// and each of their commands is used in the same way. Last, the palette's
// other buttons are clicked.
//
// A tool used on an object can take it away (an eraser): the gestures that
// drew the last object of a kind are then repeated on an empty place, so
// that the tools after it still find one.
//
// Messages on the way are answered by their default button, as the
// discovery of the menus' windows answers them.
#pragma once

#include "common/EntryBattery.h"
#include "common/WindowDiscovery.h"

#include "drawing/editor/CanvasView.h"
#include "drawing/model/modCanvas.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QContextMenuEvent>
#include <QMouseEvent>

#include <limits>
#include <map>
#include <optional>

namespace testsupport {

class DrawingDiscovery : public WindowDiscovery
{
protected:
    void discoverDrawing(const Visit &visitDialog, const VisitInPlace &visitInPlace)
    {
        m_visitDialog = visitDialog;
        m_visitInPlace = visitInPlace;
        m_editor = openEditorOnNewDrawing();
        if (!m_editor) {
            ADD_FAILURE() << "the drawing editor did not open";
            return;
        }
        // The whole page shown at the first zoom.
        m_editor->resize(1200, 900);
        QCoreApplication::processEvents();
        layOutPlaces();
        const AnyMessage anyMessage;

        QList<QPointer<QAbstractButton>> tools;
        QList<QPointer<QAbstractButton>> commands;
        for (QAbstractButton *button : m_editor->Palette()->findChildren<QAbstractButton *>())
            (button->isCheckable() ? tools : commands) << button;

        // Every tool on empty places; what each draws is remembered with the
        // gesture that drew it.
        for (const QPointer<QAbstractButton> &tool : tools) {
            if (!choose(tool))
                continue;
            for (const Gesture &gesture : onEmptyPlace()) {
                const QPoint place = nextPlace();
                const std::vector<int32_t> before = countsByKind();
                beginGesture([this, tool] { choose(tool); }, [this, gesture] { use(gesture, nextPlace()); });
                use(gesture, place);
                const std::vector<int32_t> after = countsByKind();
                for (int16_t kind = 1; kind <= modCanvas::Syurui::Last; ++kind)
                    if (before[size_t(kind)] == 0 && after[size_t(kind)] > 0 && !m_drawers.count(kind))
                        m_drawers[kind] = {tool, gesture};
            }
        }
        // Every tool on one object of each kind drawn.
        for (const QPointer<QAbstractButton> &tool : tools) {
            if (!choose(tool))
                continue;
            std::map<int16_t, QPoint> objects = objectsByKind();
            for (const auto &[kind, unused] : std::map<int16_t, QPoint>(objects)) {
                for (const Gesture &gesture : onObject()) {
                    const auto at = objects.find(kind);
                    if (at == objects.end())
                        break;
                    const std::vector<int32_t> before = countsByKind();
                    beginGesture([this, tool] { choose(tool); },
                                 [this, gesture, kind = kind] { use(gesture, objectOfKind(kind)); });
                    use(gesture, at->second);
                    if (countsByKind() == before)
                        continue;
                    if (redrawLostKinds())
                        choose(tool);
                    objects = objectsByKind();
                }
            }
        }
        // The context menus of the editor's other widgets.
        for (const QPointer<QWidget> &widget : contextMenuTargets()) {
            const auto useAll = [this, widget] { useContextCommands(widget, QPoint(2, 2)); };
            beginGesture({}, useAll);
            useAll();
        }
        for (const QPointer<QAbstractButton> &command : commands)
            if (command && command->isVisible() && command->isEnabled()) {
                const auto click = [this, command] {
                    step([command] {
                        if (command)
                            command->click();
                    });
                };
                beginGesture({}, click);
                click();
            }
        // The watch for a dialog the last step left queued ends here, not
        // with the program.
        QCoreApplication::processEvents();
    }

private:
    // One way of using a tool at a lattice point.
    using Gesture = std::function<void(DrawingDiscovery &, QPoint)>;

    static std::vector<Gesture> onEmptyPlace()
    {
        return {&DrawingDiscovery::click, &DrawingDiscovery::doubleClick, &DrawingDiscovery::rightClick,
                &DrawingDiscovery::drag};
    }
    static std::vector<Gesture> onObject()
    {
        return {&DrawingDiscovery::click, &DrawingDiscovery::doubleClick, &DrawingDiscovery::rightClick};
    }

    // Lattice points apart from each other that the canvas shows.
    void layOutPlaces()
    {
        m_places.clear();
        for (int16_t r = 3; r + 5 <= modCanvas::GridLineCntY; r += 6)
            for (int16_t c = 3; c + 5 <= modCanvas::GridLineCnt; c += 6)
                if (m_editor->picMain->rect().contains(pixelAt({c, r})))
                    m_places.push_back({c, r});
        if (m_places.empty())
            ADD_FAILURE() << "the canvas shows no place to draw on";
    }

    // The next empty place (over again from the first once all are used).
    QPoint nextPlace()
    {
        if (m_places.empty())
            return {};
        return m_places[m_nextPlace++ % m_places.size()];
    }

    QPoint pixelAt(QPoint lattice) const
    {
        return m_editor->picMain->Picture.toDevice(
            {modCanvas::GetGridZahyou(QStringLiteral("X"), int16_t(lattice.x()), true),
             modCanvas::GetGridZahyou(QStringLiteral("Y"), int16_t(lattice.y()), true)});
    }

    bool choose(const QPointer<QAbstractButton> &tool)
    {
        if (!m_editor || !tool || !tool->isVisible() || !tool->isEnabled())
            return false;
        beginGesture({}, [this, tool] { choose(tool); });
        step([tool] {
            if (tool)
                tool->click();
        });
        return m_editor && tool && tool->isChecked();
    }

    // ---- gestures --------------------------------------------------------------------

    void mouse(QEvent::Type type, Qt::MouseButton button, QPoint lattice)
    {
        step([this, type, button, lattice] {
            if (!m_editor)
                return;
            QWidget *canvas = m_editor->picMain;
            const QPoint pixel = pixelAt(lattice);
            if (type == QEvent::MouseMove) {
                QTest::mouseMove(canvas, pixel);
            } else if (type == QEvent::MouseButtonPress) {
                QTest::mousePress(canvas, button, {}, pixel);
            } else if (type == QEvent::MouseButtonRelease) {
                QTest::mouseRelease(canvas, button, {}, pixel);
            } else {
                // The second press of a double-click arrives as its own event.
                QMouseEvent event(type, QPointF(pixel), QPointF(canvas->mapToGlobal(pixel)), button, button,
                                  {});
                QApplication::sendEvent(canvas, &event);
            }
        });
    }

    void click(QPoint at)
    {
        mouse(QEvent::MouseMove, Qt::NoButton, at);
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, at);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at);
    }

    void doubleClick(QPoint at)
    {
        click(at);
        mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, at);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at);
    }

    // A drag along one of the drawing's directions.
    void drag(QPoint from)
    {
        const QPoint to = from + QPoint(4, 4);
        mouse(QEvent::MouseMove, Qt::NoButton, from);
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, from);
        mouse(QEvent::MouseMove, Qt::LeftButton, (from + to) / 2);
        mouse(QEvent::MouseMove, Qt::LeftButton, to);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, to);
    }

    void rightClick(QPoint at)
    {
        mouse(QEvent::MouseMove, Qt::NoButton, at);
        mouse(QEvent::MouseButtonPress, Qt::RightButton, at);
        mouse(QEvent::MouseButtonRelease, Qt::RightButton, at);
        if (m_editor)
            useContextCommands(m_editor->picMain, pixelAt(at));
    }

    // Uses the gesture; an entry it shows inside the editor is walked.
    void use(const Gesture &gesture, QPoint at)
    {
        walkShownEntries([this, gesture] { gesture(*this, nextPlace()); }, [&] { gesture(*this, at); });
    }

    // ---- context menus ---------------------------------------------------------------

    // Opens the context menu of `target` at `pixel` and hands the menu, if
    // one shows, to `use`, which clicks one of its items or closes it.
    static void withContextMenu(QWidget *target, QPoint pixel, const std::function<void(QMenu &)> &use)
    {
        const auto ended = std::make_shared<bool>(false);
        const auto take = [ended, use] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (*ended || !menu)
                return;
            *ended = true;
            use(*menu);
            if (menu->isVisible())
                menu->close();
        };
        // A menu run by exec() is taken from inside its loop. The click
        // makes the window under it the active one, as a desktop does.
        QTimer::singleShot(0, take);
        target->window()->activateWindow();
        QCoreApplication::processEvents();
        QContextMenuEvent event(QContextMenuEvent::Mouse, pixel, target->mapToGlobal(pixel));
        QApplication::sendEvent(target, &event);
        QCoreApplication::processEvents();
        take();
        *ended = true;
    }

    // The commands of the context menu of `target` at `pixel`, by their
    // captions; those that switch something on or off (a toolbar shown)
    // are left out.
    static QStringList contextCommands(QWidget *target, QPoint pixel)
    {
        QStringList commands;
        withContextMenu(target, pixel, [&](QMenu &menu) {
            for (QAction *action : menu.actions())
                if (!action->isSeparator() && !action->isCheckable() && !action->menu() &&
                    action->isEnabled())
                    commands << action->text();
        });
        return commands;
    }

    // Chooses the command of that caption in the context menu, as a user
    // clicks it: the menu closes, then the command runs. The test platform
    // hands the activation to another window when a popup closes, which a
    // desktop does not: the window of the menu is made active again first.
    static void chooseContextCommand(QWidget *target, QPoint pixel, const QString &caption)
    {
        withContextMenu(target, pixel, [&](QMenu &menu) {
            for (QAction *action : menu.actions())
                if (action->text() == caption) {
                    const QPointer<QAction> chosen(action);
                    menu.close();
                    QCoreApplication::processEvents();
                    QApplication::setActiveWindow(target->window());
                    if (chosen)
                        chosen->trigger();
                    return;
                }
        });
    }

    void useContextCommands(const QPointer<QWidget> &target, QPoint pixel)
    {
        if (!target)
            return;
        for (const QString &caption : contextCommands(target, pixel)) {
            const auto choose = [this, target, pixel, caption] {
                step([target, pixel, caption] {
                    if (target)
                        chooseContextCommand(target, pixel, caption);
                });
            };
            SCOPED_TRACE(caption.toStdString());
            walkShownEntries(choose, choose);
        }
    }

    // The editor's widgets that are not entries nor the canvas, shown.
    QList<QPointer<QWidget>> contextMenuTargets() const
    {
        QList<QPointer<QWidget>> targets;
        if (!m_editor)
            return targets;
        for (QWidget *widget : m_editor->findChildren<QWidget *>()) {
            if (!widget->isVisible() || widget == m_editor->picMain || qobject_cast<QLineEdit *>(widget) ||
                qobject_cast<QAbstractSpinBox *>(widget) || qobject_cast<QMenu *>(widget))
                continue;
            targets << widget;
        }
        return targets;
    }

    // ---- entries shown in place --------------------------------------------------------

    // Runs `show`; an entry it shows is walked the first time (`again`
    // shows it anew after a commit hid it), and left with a short text and
    // Enter, as a user ends it.
    void walkShownEntries(const std::function<void()> &again, const std::function<void()> &show)
    {
        if (m_replayUpTo) {
            show();
            return;
        }
        const QPointer<QLineEdit> entry = showAndVisitEntries(m_editor, again, show);
        if (entry && entry->isVisible()) {
            entry->setFocus();
            entry->selectAll();
            QTest::keyClicks(entry, QStringLiteral("1"));
            step([entry] {
                if (entry)
                    QTest::keyClick(entry, Qt::Key_Return);
            });
        }
    }

    // Runs one event or command: a dialog it shows is visited and closed,
    // and records the current gesture, done anew up to this step, as the
    // way to open it again.
    void step(const std::function<void()> &command)
    {
        const int index = m_stepsDone++;
        if (m_replayUpTo) {
            if (index <= *m_replayUpTo) {
                command();
                QCoreApplication::processEvents();
            }
            return;
        }
        std::function<void()> again;
        if (m_gesture.act)
            again = [this, gesture = m_gesture, index] { replay(gesture, index); };
        triggerAndVisit(command, m_visitDialog, again);
    }

    // ---- gestures done again -------------------------------------------------------------

    // A gesture as the walk did it: `prepare` brings back what it relies on
    // (its tool chosen), `act` does it on a place or object found anew, at
    // the zoom it was done at (a later zoom can leave the object outside
    // the view).
    struct Replay
    {
        std::function<void()> prepare;
        std::function<void()> act;
        int16_t zoom = 0;
    };

    // The steps that follow belong to a gesture that `prepare` and `act` do
    // anew. Inside a gesture done again, the gesture goes on.
    void beginGesture(const std::function<void()> &prepare, const std::function<void()> &act)
    {
        if (m_replayUpTo)
            return;
        m_gesture = {prepare, act, modCanvas::ZoomLevel};
        m_stepsDone = 0;
    }

    // Zooms to `level` with the palette's buttons, as a user does.
    void zoomTo(int16_t level)
    {
        while (m_editor && modCanvas::ZoomLevel != level) {
            QPushButton *button = m_editor->Palette()->cmdScale[modCanvas::ZoomLevel > level ? 0 : 1];
            if (!button->isEnabled())
                return;
            step([button] { button->click(); });
        }
    }

    // Does `gesture` anew up to its step `last`, which is the one that
    // showed a dialog: every step is an event as the walk sent it, without
    // a watch of its own, so that the dialog is left to the caller's. The
    // steps after `last` are left out.
    void replay(const Replay &gesture, int last)
    {
        const std::optional<int> outer = m_replayUpTo;
        const int outerSteps = m_stepsDone;
        m_replayUpTo = std::numeric_limits<int>::max();
        zoomTo(gesture.zoom);
        if (gesture.prepare)
            gesture.prepare();
        m_replayUpTo = last;
        m_stepsDone = 0;
        gesture.act();
        m_replayUpTo = outer;
        m_stepsDone = outerSteps;
    }

    // ---- the objects drawn -------------------------------------------------------------

    static std::vector<int32_t> countsByKind()
    {
        std::vector<int32_t> counts(size_t(modCanvas::Syurui::Last) + 1, 0);
        for (int16_t kind = 1; kind <= modCanvas::Syurui::Last; ++kind)
            modCanvas::ForKind(kind, [&](const auto &objects) { counts[size_t(kind)] = objects.UBound(); });
        return counts;
    }

    // A lattice point of one object of each kind: one where it is the only
    // object, else the first where it is hit first.
    std::map<int16_t, QPoint> objectsByKind() const
    {
        std::map<int16_t, QPoint> alone;
        std::map<int16_t, QPoint> first;
        modCanvas::VbArray<modCanvas::HitObject> hits;
        for (int16_t r = 0; r <= modCanvas::GridLineCntY; ++r)
            for (int16_t c = 0; c <= modCanvas::GridLineCnt; ++c) {
                modCanvas::GetHitObjects(0, c, r, c, r, hits);
                if (hits.UBound() < 1 || !m_editor->picMain->rect().contains(pixelAt({c, r})))
                    continue;
                const int16_t kind = hits[1].ObjectSyurui;
                first.emplace(kind, QPoint(c, r));
                if (hits.UBound() == 1)
                    alone.emplace(kind, QPoint(c, r));
            }
        for (const auto &[kind, at] : first)
            alone.emplace(kind, at);
        return alone;
    }

    // A lattice point of an object of `kind` drawn now (none when the
    // drawing has none).
    QPoint objectOfKind(int16_t kind) const
    {
        const std::map<int16_t, QPoint> objects = objectsByKind();
        const auto at = objects.find(kind);
        return at == objects.end() ? QPoint(-1, -1) : at->second;
    }

    // Draws again, on empty places, the kinds a tool took away; whether it
    // drew any.
    bool redrawLostKinds()
    {
        bool drew = false;
        for (const auto &[kind, drawer] : m_drawers) {
            if (countsByKind()[size_t(kind)] > 0 || !choose(drawer.tool))
                continue;
            beginGesture([this, tool = drawer.tool] { choose(tool); },
                         [this, gesture = drawer.gesture] { use(gesture, nextPlace()); });
            use(drawer.gesture, nextPlace());
            drew = true;
        }
        return drew;
    }

    struct Drawer
    {
        QPointer<QAbstractButton> tool;
        Gesture gesture;
    };

    QPointer<frmCanvasMain> m_editor;
    Visit m_visitDialog;
    std::vector<QPoint> m_places;
    size_t m_nextPlace = 0;
    std::map<int16_t, Drawer> m_drawers;
    // The gesture being walked, and how many of its steps were done.
    Replay m_gesture;
    int m_stepsDone = 0;
    // While a gesture is done again: its last step to do.
    std::optional<int> m_replayUpTo;
};

} // namespace testsupport
