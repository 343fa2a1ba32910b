// Every label, button, check box, option button and combo box of every
// window is at least as wide as its text in the installed font, and no
// control stands over a label's text or over any part of a framed label: a
// control laid out for another font shows its caption cut ("入口形" for
// 入口形状, "ベル" for ベルマウス) and nothing tells the user a word is
// missing. A list narrower than an item passes when its dropped-down part
// shows the item whole. The fitting dialog is checked with every type it
// offers, since each type lays out its own captions, boxes and lists.
#include "common/WindowWalker.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextDocument>

namespace {

// The caption as drawn: without the "&" of a keyboard mnemonic ("&&" is one "&").
QString drawnText(const QString &caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

// The widest line of text.
int textWidth(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The width of a list like `combo` that shows `item` whole when closed.
int wholeListWidth(QComboBox *combo, const QString &item)
{
    QComboBox whole;
    whole.setFont(combo->font());
    whole.setStyle(combo->style());
    whole.addItem(item);
    return whole.sizeHint().width();
}

// What the dropped-down part of `combo` cuts, as "item: needs N, has M",
// measured on the real popup: it is as wide as a list that shows the item
// whole, or the item is cut.
QString cutInDropDown(QComboBox *combo)
{
    QAbstractItemView *view = combo->view();
    combo->showPopup();
    QString cut;
    const int has = view->width();
    for (int i = 0; i < combo->count() && cut.isEmpty(); ++i) {
        const int needs = wholeListWidth(combo, combo->itemText(i));
        if (needs > has)
            cut = QStringLiteral("\"%1\" (dropped down): needs %2, has %3").arg(combo->itemText(i)).arg(needs).arg(has);
    }
    combo->hidePopup();
    return cut;
}

// What is cut in `widget`, as "caption: needs N, has M"; nothing when its
// text fits.
QString cutText(QWidget *widget)
{
    const QFontMetrics metrics(widget->font());
    const auto cut = [](const QString &text, int needs, int has) {
        return needs > has ? QStringLiteral("\"%1\": needs %2, has %3").arg(text).arg(needs).arg(has)
                           : QString();
    };
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        const QString text = label->text();
        if (text.isEmpty() || Qt::mightBeRichText(text) || !label->pixmap().isNull())
            return {};
        const QRect inside = label->contentsRect().marginsRemoved(
            QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
        if (label->wordWrap()) {
            // A wrapped text is cut when its lines need more height than there is.
            const int needs = label->heightForWidth(label->width());
            return cut(text, needs, label->height());
        }
        const QString shown = label->textFormat() == Qt::PlainText || !label->buddy() ? text : drawnText(text);
        return cut(text, textWidth(metrics, shown), inside.width());
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        const QString text = drawnText(button->text());
        if (text.isEmpty())
            return {};
        int needs = textWidth(metrics, text);
        if (!button->icon().isNull())
            needs += button->iconSize().width() + 4;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox *>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton *>(button))
            contents = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<QPushButton *>(button))
            return {};
        const int has = button->style()->subElementRect(contents, &option, button).width();
        return cut(button->text(), needs, has);
    }
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const int has = combo->style()
                            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                            .width();
        QString worst;
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i) {
            const QString item = combo->itemText(i);
            int needs = metrics.horizontalAdvance(item);
            if (!combo->itemIcon(i).isNull())
                needs += combo->iconSize().width() + 4;
            if (needs > widest) {
                widest = needs;
                worst = item;
            }
        }
        if (widest <= has)
            return {};
        return cutInDropDown(combo);
    }
    return {};
}

// What of a label no control may cover, in window coordinates: a framed
// label whole, frame included (a caption's box shows cut when a list lies
// over its edge); of any other label the rectangles of its characters,
// blanks left out, as high as their ink: a text with gaps of blanks may have
// controls standing in its gaps.
QList<QRect> uncoveredAreas(QLabel *label, QWidget *window)
{
    if (label->frameShape() != QFrame::NoFrame && label->frameWidth() > 0)
        return {QRect(label->mapTo(window, QPoint(0, 0)), label->size())};
    const QString text = label->text();
    if (text.isEmpty() || text.contains(QLatin1Char('\n')) || Qt::mightBeRichText(text) ||
        !label->pixmap().isNull() || label->wordWrap())
        return {};
    const QFontMetrics metrics(label->font());
    const QRect inside = label->contentsRect();
    const QSize size(std::min(metrics.horizontalAdvance(text), inside.width()), metrics.height());
    const QRect line = QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, inside);
    const QRect ink = metrics.tightBoundingRect(text);
    QList<QRect> rects;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.isSpace())
            continue;
        const int left = line.left() + metrics.horizontalAdvance(text.left(i));
        const QRect local(left, line.top() + metrics.ascent() + ink.top(), metrics.horizontalAdvance(ch),
                          ink.height());
        rects << QRect(label->mapTo(window, local.topLeft()), local.size());
    }
    return rects;
}

// The controls of `window` that stand over what `label` keeps free.
QStringList coveringControls(QLabel *label, QWidget *window, const QList<QWidget *> &controls)
{
    const QList<QRect> areas = uncoveredAreas(label, window);
    QStringList covering;
    for (QWidget *control : controls) {
        if (control == label || control->isAncestorOf(label) || label->isAncestorOf(control))
            continue;
        const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
        for (const QRect &free : areas) {
            if (area.intersects(free)) {
                covering << QStringLiteral("%1 %2").arg(QString::fromUtf8(control->metaObject()->className()),
                                                         control->objectName());
                break;
            }
        }
    }
    return covering;
}

// Every shown control of `window` (`name` in the messages): its text fits it,
// and no control covers a label.
void checkTextsFit(const QString &name, QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (widget->isVisibleTo(window) && widget->window() == window &&
            (qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractButton *>(widget) ||
             qobject_cast<QLineEdit *>(widget)))
            controls << widget;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window) || widget->window() != window)
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            const QStringList covering = coveringControls(label, window, controls);
            EXPECT_TRUE(covering.isEmpty()) << name.toStdString() << ": label "
                                            << label->objectName().toStdString() << " \""
                                            << label->text().toStdString() << "\" is under "
                                            << covering.join(QStringLiteral(", ")).toStdString();
        }
        const QString cut = cutText(widget);
        EXPECT_TRUE(cut.isEmpty()) << name.toStdString() << ": " << widget->metaObject()->className() << " "
                                   << widget->objectName().toStdString() << " " << cut.toStdString();
    }
}

// The fitting dialog with each standard type that its type number box
// selects, checked as laid out for that type.
void checkEveryFittingType(frmKyokubuTeikouSettei *dialog)
{
    int checked = 0;
    for (int No = 1; No <= 200; ++No) {
        dialog->txtBangouNyuuryoku->setText(QString::number(No));
        dialog->txtBangouNyuuryoku_LostFocus();
        if (dialog->SelectedSyurui() != No)
            continue;
        ++checked;
        checkTextsFit(QStringLiteral("fitting dialog, type %1").arg(No), dialog);
    }
    EXPECT_GT(checked, 0) << "the fitting dialog offered no standard type";
}

class TextsFit : public testsupport::WindowWalk
{
};

// Catches a caption, an option's text or a list item that the installed
// Japanese font draws wider than the control that shows it, and a combo box
// laid over the label that names it or over its frame.
TEST_F(TextsFit, EveryControlOfEveryWindowIsAsWideAsItsText)
{
    QStringList visitedNames;
    walk([&](const QString &name, QWidget *window) {
        ASSERT_NE(window, nullptr) << name.toStdString();
        visitedNames << name;
        checkTextsFit(name, window);
        if (auto *dialog = qobject_cast<frmKyokubuTeikouSettei *>(window))
            checkEveryFittingType(dialog);
    });
    EXPECT_EQ(visitedNames, windowNames());
}

} // namespace
