// The common dialogs of the program: open and save file, font, colour, the
// folder browser, and the beep. Each is one function; a cancelled dialog
// gives an empty optional (where the original raised its cancel error). The
// flag numbers are the original's, so callers pass the values they are given
// and each function does what Qt can of them. While a test answer script is
// installed (ui/AnswerScript.h) nothing is shown; the script answers.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace ui {

// Open and save flags.
inline constexpr int32_t cdlOFNReadOnly = 0x1;
inline constexpr int32_t cdlOFNOverwritePrompt = 0x2;
inline constexpr int32_t cdlOFNHideReadOnly = 0x4; // always so: Qt has no read-only box
inline constexpr int32_t cdlOFNNoChangeDir = 0x8;  // always so: the process folder never changes
inline constexpr int32_t cdlOFNNoValidate = 0x100;
inline constexpr int32_t cdlOFNAllowMultiselect = 0x200;
inline constexpr int32_t cdlOFNExtensionDifferent = 0x400;
inline constexpr int32_t cdlOFNPathMustExist = 0x800;
inline constexpr int32_t cdlOFNFileMustExist = 0x1000;
inline constexpr int32_t cdlOFNCreatePrompt = 0x2000;
inline constexpr int32_t cdlOFNShareAware = 0x4000;
inline constexpr int32_t cdlOFNNoReadOnlyReturn = 0x8000;
inline constexpr int32_t cdlOFNExplorer = 0x80000;
inline constexpr int32_t cdlOFNNoDereferenceLinks = 0x100000;
inline constexpr int32_t cdlOFNLongNames = 0x200000;

// Font flags.
inline constexpr int32_t cdlCFScreenFonts = 0x1;
inline constexpr int32_t cdlCFPrinterFonts = 0x2;
inline constexpr int32_t cdlCFBoth = 0x3;
inline constexpr int32_t cdlCFEffects = 0x100;
inline constexpr int32_t cdlCFFixedPitchOnly = 0x4000;
inline constexpr int32_t cdlCFWYSIWYG = 0x8000;
inline constexpr int32_t cdlCFForceFontExist = 0x10000;
inline constexpr int32_t cdlCFScalableOnly = 0x20000;

// Colour flags.
inline constexpr int32_t cdlCCRGBInit = 0x1;
inline constexpr int32_t cdlCCFullOpen = 0x2;
inline constexpr int32_t cdlCCPreventFullOpen = 0x4;

// What an open or save dialog starts with.
struct FileDialogOptions
{
    QString title;         // empty: "開く" or "名前を付けて保存"
    QString filter;        // "説明|*.zel|すべてのファイル (*.*)|*.*"; patterns joined by ";"
    int filterIndex = 1;   // 1 is the first pair; 0 and out-of-range values select the first
    QString initialFolder; // empty: the dialog's own choice
    QString fileName;      // the proposed file name (a name or a full path)
    QString defaultExt;    // added to a typed name without extension; "zel" or ".zel"
    int32_t flags = 0;     // cdlOFN…
};

// The chosen file's full path, or nothing when cancelled. The open dialog
// insists on an existing file with cdlOFNFileMustExist; the save dialog asks
// before replacing a file with cdlOFNOverwritePrompt. The save dialog never
// proposes a name with a control character (the characters are left out of
// the proposal) and never gives one back: it is refused with a message, and
// the dialog shows again (a scripted answer counts as cancelled). The open
// dialog gives back an existing file whatever its name holds.
std::optional<QString> ShowOpen(const FileDialogOptions &options);
std::optional<QString> ShowSave(const FileDialogOptions &options);

// A filter string of pairs "説明|パターン|…" as Qt name filters
// ("説明 (パターン)"), one per pair: ";" between patterns becomes a blank and
// "*.*" becomes "*" (every file, as on Windows, also those without a dot). A
// trailing description without patterns is dropped.
QStringList qtNameFilters(const QString &filter);

// A font as the font dialog takes and gives it.
struct FontChoice
{
    QString name;
    float size = 9.0f; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;

    bool operator==(const FontChoice &) const = default;
};

// The chosen font, or nothing when cancelled; `flags` are cdlCF…
// (cdlCFFixedPitchOnly and cdlCFScalableOnly narrow the list).
std::optional<FontChoice> ShowFont(const FontChoice &initial, int32_t flags = 0);

// Colours as the original keeps them: a Long &HBBGGRR.
int32_t colorToLong(const QColor &color);
QColor longToColor(int32_t bgr);

// The chosen colour as &HBBGGRR, or nothing when cancelled. The dialog starts
// on `initial` when `flags` has cdlCCRGBInit, on black otherwise.
std::optional<int32_t> ShowColor(int32_t initial, int32_t flags = 0);

// The folder browser: the chosen folder ending with "/", or nothing when
// cancelled. Only folders of the file system can be chosen.
std::optional<QString> BrowseForFolder(const QString &title, const QString &initialFolder = QString());

// The warning sound.
void Beep();

} // namespace ui
