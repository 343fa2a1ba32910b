// The isometric editor as the user drives it, on drawings of 2,000 objects:
// a mouse move while a duct's rubber band is drawn (the band follows on the
// screen, the drawing is not repainted), and switching systems in the
// selector (the shown drawing saved, the other loaded, laid out and drawn),
// and a click that changes the drawing (painted again and stored).
#include "BenchDrawing.h"
#include "BenchProject.h"
#include "GuiBenchmarkMain.h"

#include "drawing/editor/CanvasTool.h"
#include "drawing/editor/EditorCanvasHost.h"
#include "drawing/editor/frmCanvasMain.h"
#include "drawing/editor/frmCanvasTool.h"
#include "fitting/MainWindowLink.h"
#include "foundation/modPublic.h"
#include "platform/ui/ScriptGuard.h"

#include <QComboBox>
#include <QMouseEvent>

namespace {

using namespace modCanvas;
using benchdrawing::gx;
using benchdrawing::gy;

struct MainStandIn : fitting::MainWindowLink
{
    int32_t cmbKeitouListIndex() override { return 0; }
};

// A project whose systems 1 and 2 each hold a stored drawing of `objects`
// objects, whose free texts name the system (textOf), and the editor open
// on system 1 at zoom 0. No message is
// expected: the first one shown (a failed save or load) is kept in `failure`.
struct OpenEditor
{
    QString failure;
    ui::ScriptGuard script{[this](const QString &message) {
        if (failure.isEmpty())
            failure = message;
    }};
    OpenBenchProject project;
    MainStandIn main;
    frmCanvasMain *form = nullptr;
    const int objects;

    explicit OpenEditor(int objectCount) : objects(objectCount)
    {
        modPublic::Picture2Folder = QString::fromUtf8(ZEL_SYMBOL_FOLDER);
        InstallEditorCanvasHost();
        fitting::setMainWindowLink(&main);
        for (int16_t K = 1; K <= 2; ++K) {
            project.b->EnsureKeitou(K);
            project.b->setKeitouMei(K, QStringLiteral("系統%1").arg(K));
            benchdrawing::makeDrawing(objects);
            for (int32_t i = 1; i <= gText.UBound(); ++i)
                gText[i].Text = textOf(K);
            SaveAisomeZu(K, false);
        }
        ResetCanvasState();
        form = frmCanvasMain::Load(nullptr, true);
        form->resize(1200, 900);
        form->show();
        QCoreApplication::processEvents();
    }
    static QString textOf(int16_t K) { return QStringLiteral("系統%1の図").arg(K); }
    // Stops the benchmark when a message was shown or the editor shows
    // fewer objects than were stored.
    void check(benchmark::State &state) const
    {
        if (!failure.isEmpty())
            state.SkipWithError(failure.toStdString().c_str());
        else if (GetObjectCount() < objects)
            state.SkipWithError("the drawing shown lacks objects that were stored");
    }

    ~OpenEditor()
    {
        frmCanvasMain::unload();
        QCoreApplication::processEvents();
        fitting::setMainWindowLink(nullptr);
        ResetCanvasState();
    }
};

void sendMouse(QWidget *to, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, to->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

void BM_DuctRubberBandMove(benchmark::State &state)
{
    OpenEditor editor(int(state.range(0)));
    frmCanvasMain *form = editor.form;
    form->Palette()->ToolbarTool_ButtonClick(6);
    CanvasView *canvas = form->picMain;
    const QPoint start = canvas->Picture.toDevice({gx(20), gy(20)});
    sendMouse(canvas, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Back and forth over a few columns, each move a new band end.
        const int column = 24 + (step++ % 8);
        sendMouse(canvas, QEvent::MouseMove, canvas->Picture.toDevice({gx(column), gy(21)}), Qt::NoButton,
                  Qt::LeftButton);
        QCoreApplication::processEvents(); // the canvas paints the moved band
    }
    const PreviewLine band = canvas->linTemp;
    sendMouse(canvas, QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
    state.counters["objects"] = GetObjectCount();
    editor.check(state);
    if (!band.Visible || (band.X1 == band.X2 && band.Y1 == band.Y2))
        state.SkipWithError("no rubber band followed the mouse");
}
BENCHMARK(BM_DuctRubberBandMove)->Arg(2000)->Unit(benchmark::kMillisecond);

// Each switch goes to the other system, whose drawing differs in its texts;
// after each one the selector shows the other system and the drawing shown
// is that system's, or the benchmark stops.
void BM_SwitchSystem(benchmark::State &state)
{
    OpenEditor editor(int(state.range(0)));
    QComboBox *selector = editor.form->cmbKeitou;
    int64_t notSwitched = 0;
    for (auto _ : state) {
        const int other = 1 - selector->currentIndex();
        selector->setCurrentIndex(other);
        QCoreApplication::processEvents();
        const auto K = int16_t(selector->itemData(other).toInt());
        if (selector->currentIndex() != other || gText.UBound() < 1 || gText[1].Text != OpenEditor::textOf(K))
            ++notSwitched;
    }
    state.counters["objects"] = GetObjectCount();
    editor.check(state);
    if (notSwitched > 0)
        state.SkipWithError("a switch did not show the other system's drawing");
}
BENCHMARK(BM_SwitchSystem)->Arg(2000)->Unit(benchmark::kMillisecond);

// One completed action that changes the drawing: a click with the duct tool
// on a crossing's mark swaps which duct is drawn over the other, the drawing
// is painted again and stored with the project. Each click swaps it back.
void BM_SwapCrossingOrder(benchmark::State &state)
{
    OpenEditor editor(int(state.range(0)));
    frmCanvasMain *form = editor.form;
    form->Palette()->ToolbarTool_ButtonClick(6);
    CanvasView *canvas = form->picMain;
    const QPoint mark = canvas->Picture.toDevice({gx(2), gy(9)});
    const auto before = gKousa[1].LineDirection;
    int64_t swaps = 0;
    for (auto _ : state) {
        sendMouse(canvas, QEvent::MouseMove, mark, Qt::NoButton, Qt::NoButton);
        sendMouse(canvas, QEvent::MouseButtonPress, mark, Qt::LeftButton, Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseButtonRelease, mark, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
        swaps += gKousa[1].LineDirection != before ? 1 : 0;
    }
    state.counters["objects"] = GetObjectCount();
    editor.check(state);
    if (swaps == 0)
        state.SkipWithError("the click did not swap the crossing's order");
}
BENCHMARK(BM_SwapCrossingOrder)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
