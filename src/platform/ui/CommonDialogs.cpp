// The common dialogs over Qt's own (non-native) dialogs, so that they look
// and behave the same on every desktop and under the offscreen platform.
#include "platform/ui/CommonDialogs.h"

#include "platform/ui/AnswerScript.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

#include <algorithm>

namespace ui {
namespace {

QString withoutLeadingDot(const QString &ext)
{
    return ext.startsWith(QLatin1Char('.')) ? ext.mid(1) : ext;
}

// A typed name without an extension gets the default one, as the dialog does.
QString withDefaultExt(const QString &path, const QString &defaultExt)
{
    const QString ext = withoutLeadingDot(defaultExt);
    if (ext.isEmpty() || path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + ext;
}

// A character no file the program writes may have in its name: the control
// characters. A NUL ends the name the system sees (a save of "AB<NUL>CD.zel"
// would write "AB"), and the others give a name that lists and title bars
// cannot show. A file that already has such a name is opened all the same:
// only the save dialog checks the name.
bool isForbiddenInFileName(QChar ch)
{
    return ch.unicode() < 0x20 || ch.unicode() == 0x7F;
}

// The proposed name without the characters no file name may hold, so that
// the dialog never offers a name it could not write.
QString proposableName(const QString &name)
{
    QString result;
    result.reserve(name.size());
    for (const QChar ch : name)
        if (!isForbiddenInFileName(ch))
            result.append(ch);
    return result;
}

// Whether the chosen path may be used; if not, the user is told before
// anything is read or written.
bool usablePath(const QString &path)
{
    if (std::none_of(path.begin(), path.end(), isForbiddenInFileName))
        return true;
    MsgBox(QStringLiteral(
               "ファイル名に使用できない文字（制御文字）が含まれています。\r\n別の名前を指定してください。"),
           vbOKOnly | vbExclamation);
    return false;
}

QString withTrailingSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

std::optional<QString> showFileDialog(bool save, const FileDialogOptions &options, const QString &title)
{
    QFileDialog dialog(QApplication::activeWindow(), title);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The descriptions already name their patterns where the caller wants them seen.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !(options.flags & cdlOFNOverwritePrompt));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(options.flags & cdlOFNFileMustExist ? QFileDialog::ExistingFile
                                                               : QFileDialog::AnyFile);
    }
    const QStringList filters = qtNameFilters(options.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index =
            options.filterIndex >= 1 && options.filterIndex <= filters.size() ? options.filterIndex : 1;
        dialog.selectNameFilter(filters.at(index - 1));
    }
    if (!options.initialFolder.isEmpty())
        dialog.setDirectory(options.initialFolder);
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    const QString ext = withoutLeadingDot(options.defaultExt);
    if (!ext.isEmpty())
        dialog.setDefaultSuffix(ext);

    // A name that cannot be saved is refused and the dialog shows again.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString chosen = dialog.selectedFiles().first();
        if (!save || usablePath(chosen))
            return chosen;
    }
}

std::optional<QString> fileDialog(DialogKind kind, const FileDialogOptions &asked)
{
    const bool save = kind == DialogKind::Save;
    FileDialogOptions options = asked;
    if (save)
        options.fileName = proposableName(asked.fileName);
    Shown shown;
    shown.kind = kind;
    shown.title = !options.title.isEmpty() ? options.title
                  : save                   ? QStringLiteral("名前を付けて保存")
                                           : QStringLiteral("開く");
    shown.flags = options.flags;
    shown.file = options;

    bool real = false;
    const std::optional<Answer> answer = script::detail::take(shown, real);
    if (real)
        return showFileDialog(save, options, shown.title);
    if (!answer || !answer->path)
        return std::nullopt;
    // A scripted answer is one dialog's choice: a name that cannot be saved
    // is refused as the real dialog refuses it, and counts as cancelled.
    if (save && !usablePath(*answer->path))
        return std::nullopt;
    return withDefaultExt(*answer->path, options.defaultExt);
}

} // namespace

QStringList qtNameFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &pattern : parts.at(i + 1).split(QLatin1Char(';'))) {
            const QString p = pattern.trimmed();
            if (!p.isEmpty())
                patterns.append(p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        }
        if (patterns.isEmpty())
            continue;
        result.append(QStringLiteral("%1 (%2)").arg(parts.at(i), patterns.join(QLatin1Char(' '))));
    }
    return result;
}

std::optional<QString> ShowOpen(const FileDialogOptions &options)
{
    return fileDialog(DialogKind::Open, options);
}

std::optional<QString> ShowSave(const FileDialogOptions &options)
{
    return fileDialog(DialogKind::Save, options);
}

std::optional<FontChoice> ShowFont(const FontChoice &initial, int32_t flags)
{
    Shown shown;
    shown.kind = DialogKind::Font;
    shown.title = QStringLiteral("フォント");
    shown.flags = flags;
    shown.font = initial;

    bool real = false;
    const std::optional<Answer> answer = script::detail::take(shown, real);
    if (!real)
        return answer ? answer->font : std::nullopt;

    QFont font(initial.name);
    if (initial.size > 0)
        font.setPointSizeF(initial.size);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    font.setUnderline(initial.underline);
    font.setStrikeOut(initial.strikeout);

    QFontDialog dialog(font, QApplication::activeWindow());
    dialog.setWindowTitle(shown.title);
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    if (flags & cdlCFScalableOnly)
        dialog.setOption(QFontDialog::ScalableFonts, true);
    if (flags & cdlCFFixedPitchOnly)
        dialog.setOption(QFontDialog::MonospacedFonts, true);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    const QFont chosen = dialog.selectedFont();
    FontChoice result;
    result.name = chosen.family();
    result.size = static_cast<float>(chosen.pointSizeF());
    result.bold = chosen.bold();
    result.italic = chosen.italic();
    result.underline = chosen.underline();
    result.strikeout = chosen.strikeOut();
    return result;
}

int32_t colorToLong(const QColor &color)
{
    return static_cast<int32_t>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

QColor longToColor(int32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

std::optional<int32_t> ShowColor(int32_t initial, int32_t flags)
{
    Shown shown;
    shown.kind = DialogKind::Color;
    shown.title = QStringLiteral("色の設定");
    shown.flags = flags;
    shown.color = initial;

    bool real = false;
    const std::optional<Answer> answer = script::detail::take(shown, real);
    if (!real)
        return answer ? answer->color : std::nullopt;

    QColorDialog dialog(flags & cdlCCRGBInit ? longToColor(initial) : QColor(Qt::black),
                        QApplication::activeWindow());
    dialog.setWindowTitle(shown.title);
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return colorToLong(dialog.selectedColor());
}

std::optional<QString> BrowseForFolder(const QString &title, const QString &initialFolder)
{
    Shown shown;
    shown.kind = DialogKind::Folder;
    shown.title = title.isEmpty() ? QStringLiteral("フォルダーの参照") : title;
    shown.folder = initialFolder;

    bool real = false;
    const std::optional<Answer> answer = script::detail::take(shown, real);
    if (!real) {
        if (!answer || !answer->path)
            return std::nullopt;
        return withTrailingSlash(*answer->path);
    }

    QFileDialog dialog(QApplication::activeWindow(), shown.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setFileMode(QFileDialog::Directory);
    if (!initialFolder.isEmpty())
        dialog.setDirectory(initialFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return withTrailingSlash(dialog.selectedFiles().first());
}

void Beep()
{
    if (script::installed())
        script::detail::noteBeep();
    else
        QApplication::beep();
}

} // namespace ui
