/*
 * Turns the `buttons` bits of a message box into the results it can give, and hands the showing of
 * the box to an installed function. The default and Escape results both come from the ordered list
 * for the button set, so a change to that list changes them too. A presenter must be installed
 * before MsgBox is called.
 */
#include "platform/MsgBoxCall.h"

#include "platform/ZelAssert.h"

#include <atomic>

namespace ui {
namespace {

std::atomic<MsgBoxPresenter> presenter{nullptr};

} // namespace

QList<int32_t> msgBoxResults(int32_t buttons)
{
    switch (buttons & MsgBoxButtonSetMask) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    }
    return {vbOK};
}

int32_t msgBoxDefaultResult(int32_t buttons)
{
    const QList<int32_t> results = msgBoxResults(buttons);
    // vbYesNo with vbDefaultButton3 gives index 2 in a list of two, so the result falls back to
    // vbYes.
    const qsizetype index = (buttons & MsgBoxDefaultMask) >> 8;
    return index < results.size() ? results.at(index) : results.first();
}

int32_t msgBoxEscapeResult(int32_t buttons)
{
    const QList<int32_t> results = msgBoxResults(buttons);
    if (results.contains(vbCancel))
        return vbCancel;
    if (results == QList<int32_t>{vbOK})
        return vbOK;
    return 0;
}

MsgBoxPresenter setMsgBoxPresenter(MsgBoxPresenter next)
{
    return presenter.exchange(next);
}

int32_t MsgBox(const QString &prompt, int32_t buttons, const QString &title)
{
    // Loaded once, so the pointer checked is the one called even if another thread swaps it
    // meanwhile.
    const MsgBoxPresenter present = presenter.load();
    ZEL_ASSERT(present, return msgBoxDefaultResult(buttons));
    return present(prompt, buttons, title);
}

QString MessageList(const QStringList &items, const QString &lineBreak)
{
    constexpr qsizetype shown = 20;
    QStringList lines = items.mid(0, shown);
    if (items.size() > shown)
        lines << QStringLiteral("ほか %1 件").arg(items.size() - shown);
    return lines.join(lineBreak);
}

} // namespace ui
