/*
 * Turns the help folder's contents.xml into a topic tree, a flat page list and a sorted keyword
 * index, then answers lookups against the page list. A load parses the XML first, flattens the
 * tree next and reads the HTML pages last, because the index stores positions in the flat list.
 * Both lookups scan that list in reading order and return such positions, so a result holds only
 * until the next load.
 */
#include "shell/HelpContents.h"

#include <QCollator>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>

// Cuts at the first '#': "fitting.html#user" gives page "fitting.html" and anchor "user", while
// "index.html" comes back whole with an empty anchor.
HelpFileRef splitHelpFile(const QString &file)
{
    const qsizetype hash = file.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return {file, QString()};
    return {file.left(hash), file.mid(hash + 1)};
}

namespace {

// Entries that are not integers are dropped without an error, so "8 x 13" yields 8 and 13.
QList<int32_t> parseIds(const QString &text)
{
    QList<int32_t> ids;
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const int id = part.toInt(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

// The keywords a page names in its keyword meta element.
QStringList pageKeywords(const QString &path)
{
    QFile file(path);
    // An unreadable page merely contributes no keywords; it does not make the load fail.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(file.readAll());
    // The pattern needs the name attribute directly before content, both in double quotes; a meta
    // element written otherwise is not matched.
    static const QRegularExpression meta(
        QStringLiteral(R"re(<meta\s+name\s*=\s*"keywords"\s+content\s*=\s*"([^"]*)")re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = meta.match(html);
    if (!match.hasMatch())
        return {};
    static const QRegularExpression separator(QStringLiteral("[,、]"));
    QStringList keywords;
    for (const QString &keyword : match.captured(1).split(separator, Qt::SkipEmptyParts)) {
        const QString trimmed = keyword.trimmed();
        if (!trimmed.isEmpty())
            keywords.append(trimmed);
    }
    return keywords;
}

// Appends depth first, each topic before its children, which gives the reading order that page
// indexes rely on.
void collectPages(const QList<HelpTopic> &topics, QList<HelpTopic> &pages)
{
    for (const HelpTopic &topic : topics) {
        if (!topic.isBook())
            pages.append(topic);
        collectPages(topic.children, pages);
    }
}

} // namespace

bool HelpContents::load(const QString &folder)
{
    // The folder is joined to file names as it stands, so it must end with a path separator.
    m_folder = folder;
    m_title.clear();
    m_tree.clear();
    m_pages.clear();
    m_keywords.clear();
    m_error.clear();

    QFile file(folder + QStringLiteral("contents.xml"));
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QXmlStreamReader xml(&file);
    // The books open at the moment; the innermost is last.
    QList<HelpTopic> open;
    bool seenRoot = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto attributes = xml.attributes();
            if (xml.name() == QLatin1String("help")) {
                seenRoot = true;
                m_title = attributes.value(QLatin1String("title")).toString();
                continue;
            }
            HelpTopic topic;
            topic.title = attributes.value(QLatin1String("title")).toString();
            if (xml.name() == QLatin1String("topic")) {
                topic.file = attributes.value(QLatin1String("file")).toString();
                topic.ids = parseIds(attributes.value(QLatin1String("ids")).toString());
                topic.window = attributes.value(QLatin1String("window")).toString();
                // An empty file is what marks a book, so a topic without one would pass for a book
                // and vanish from the page list.
                if (topic.file.isEmpty()) {
                    xml.raiseError(QStringLiteral("a topic without a file: ") + topic.title);
                    break;
                }
            } else if (xml.name() != QLatin1String("book")) {
                xml.raiseError(QStringLiteral("unknown element ") + xml.name().toString());
                break;
            }
            open.append(topic);
        } else if (xml.isEndElement() && xml.name() != QLatin1String("help")) {
            // A finished element moves into its parent only now, when its own children are
            // complete; with no parent open it becomes a top-level entry.
            HelpTopic done = open.takeLast();
            (open.isEmpty() ? m_tree : open.last().children).append(done);
        }
    }
    // A missing root takes precedence in the message: an empty file reports "no help element"
    // rather than the parser's own error.
    if (xml.hasError() || !seenRoot) {
        m_error = QStringLiteral("%1:%2: %3")
                      .arg(file.fileName())
                      .arg(xml.lineNumber())
                      .arg(seenRoot ? xml.errorString() : QStringLiteral("no help element"));
        m_tree.clear();
        return false;
    }
    collectPages(m_tree, m_pages);

    QMap<QString, QList<int>> byKeyword;
    QSet<QString> readFiles;
    for (int i = 0; i < m_pages.size(); ++i) {
        const QString page = splitHelpFile(m_pages[i].file).page;
        // Topics sharing a page differ only by anchor, and the keywords belong to the whole page.
        // If pages 4 and 5 are both in fitting.html, its keywords point to 4 alone.
        if (readFiles.contains(page))
            continue;
        readFiles.insert(page);
        for (const QString &keyword : pageKeywords(folder + page)) {
            QList<int> &topics = byKeyword[keyword];
            // Keeps a keyword that a page lists twice from pointing to the same topic twice.
            if (!topics.contains(i))
                topics.append(i);
        }
    }
    for (auto it = byKeyword.cbegin(); it != byKeyword.cend(); ++it)
        m_keywords.append({it.key(), it.value()});
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as numbers, so "2" sorts before "10".
    collator.setNumericMode(true);
    // Keywords that compare equal, such as those differing only in case, keep the map's key order.
    std::stable_sort(m_keywords.begin(), m_keywords.end(), [&collator](const HelpKeyword &a, const HelpKeyword &b) {
        return collator.compare(a.text, b.text) < 0;
    });
    return true;
}

int HelpContents::topicFor(int32_t HelpContextID, const QString &windowClass) const
{
    int anyWindow = -1;
    for (int i = 0; i < m_pages.size(); ++i) {
        const HelpTopic &topic = m_pages[i];
        if (!topic.ids.contains(HelpContextID))
            continue;
        if (topic.window.isEmpty()) {
            // Remembers the first general match but keeps scanning, since a later topic may be
            // made for this very window.
            if (anyWindow < 0)
                anyWindow = i;
        } else if (!windowClass.isEmpty() && topic.window == windowClass) {
            return i;
        }
    }
    return anyWindow;
}

// Any anchor in the argument is ignored too; when several topics share the page, the first in
// reading order is returned.
int HelpContents::topicOfFile(const QString &file) const
{
    const QString wanted = splitHelpFile(file).page;
    for (int i = 0; i < m_pages.size(); ++i)
        if (splitHelpFile(m_pages[i].file).page == wanted)
            return i;
    return -1;
}
