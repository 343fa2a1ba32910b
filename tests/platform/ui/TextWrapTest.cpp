// Line breaking of Japanese message texts: lines break where a phrase ends,
// never inside a word, and only a phrase wider than a whole line is cut.
#include "platform/ui/TextWrap.h"

#include "common/TestSupport.h"

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

// Where a line may break, shown as "|" in the text.
QString breaks(const QString &text)
{
    QString marked;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (ui::mayBreakBefore(text, i))
            marked += QLatin1Char('|');
        marked += text[i];
    }
    return marked;
}

// Catches breaks inside words ("作成されませ" / "ん。") and before closing
// marks, and missing breaks after particles and punctuation.
TEST(TextWrap, LinesMayBreakOnlyWherePhrasesEnd)
{
    struct Case
    {
        const char *name;
        QString text;
        QString marked;
    };
    const Case cases[] = {
        {"after particles and the comma", QStringLiteral("アイソメ図側が不完全のため、編集できません。"),
         QStringLiteral("アイソメ図側が|不完全のため、|編集できません。")},
        {"a verb ending stays whole", QStringLiteral("ファイルは作成されません。"),
         QStringLiteral("ファイルは|作成されません。")},
        {"brackets open and close phrases", QStringLiteral("（終了する場合、No 3 の設定は破棄されます。）"),
         QStringLiteral("（終了する|場合、|No |3 |の|設定は|破棄されます。）")},
        {"a small kana or the long-vowel mark starts no line", QStringLiteral("チェックしますか?"),
         QStringLiteral("チェックしますか?")},
        {"blanks break Latin text", QStringLiteral("'C:/data/a.zel' が見つかりません。"),
         QStringLiteral("'C:/data/a.zel' |が|見つかりません。")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(breaks(c.text), c.marked) << c.name;
}

// Catches a line wider than asked, a line broken where a phrase end still
// fitted, lost line breaks of the text itself, and a phrase wider than a
// line that never ends.
TEST(TextWrap, LinesFitTheWidthAndBreakAtThePhraseEnds)
{
    const QFontMetrics metrics(QApplication::font());
    const QString text = QStringLiteral("アイソメ図側で生成された明細行があるため、編集できません。\r\nアイソメ図に移りますか?");
    const int width = metrics.horizontalAdvance(QStringLiteral("アイソメ図側で生成された明細行"));
    const QStringList lines = ui::wrapText(text, metrics, width);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("アイソメ図側で生成された"), QStringLiteral("明細行があるため、"),
                                  QStringLiteral("編集できません。"), QStringLiteral("アイソメ図に移りますか?")}));
    for (const QString &line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();

    // Wide enough: the text's own lines stay as they are.
    EXPECT_EQ(ui::wrapText(text, metrics, 10000),
              (QStringList{QStringLiteral("アイソメ図側で生成された明細行があるため、編集できません。"),
                           QStringLiteral("アイソメ図に移りますか?")}));

    // A path with no place to break is cut where the line is full.
    const QString path = QStringLiteral("/home/user/Documents/projects/building-a/duct.zel");
    const int narrow = metrics.horizontalAdvance(QStringLiteral("/home/user/Doc"));
    const QStringList cut = ui::wrapText(path, metrics, narrow);
    EXPECT_GT(cut.size(), 1);
    EXPECT_EQ(cut.join(QString()), path);
    for (const QString &line : cut)
        EXPECT_LE(metrics.horizontalAdvance(line), narrow);
}

} // namespace
