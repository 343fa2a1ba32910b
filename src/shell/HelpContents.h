// The help's table of contents, read from the file "contents.xml" of the help
// folder: a tree of books and topics, each topic an HTML page of the folder
// (with an optional anchor) that some help context ids open, and the keyword
// index gathered from the pages' keyword lists.
//
//   <help title="…">
//     <topic title="…" file="index.html" ids="3"/>
//     <book title="…">
//       <topic title="…" file="main.html" ids="8 13"/>
//       <topic title="…" file="fitting.html#user" ids="12" window="frmKyokubuTeikouSettei"/>
//     </book>
//   </help>
//
// A topic with a window attribute answers its ids only for that window (a
// class name): two windows that share an id can still open their own pages.
// A page names its keywords in <meta name="keywords" content="a, b, …">.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>

struct HelpTopic
{
    QString title;
    QString file;         // relative to the help folder, with "#anchor" when given
    QList<int32_t> ids;   // the help context ids that open it
    QString window;       // empty, or the only window class it answers for
    QList<HelpTopic> children; // a book's topics (a book has no file)
    bool isBook() const { return file.isEmpty(); }
};

// A topic's file split at its '#': the page relative to the help folder and
// the anchor on it (empty when the file names none).
struct HelpFileRef
{
    QString page;
    QString anchor;
};
HelpFileRef splitHelpFile(const QString &file);

struct HelpKeyword
{
    QString text;
    QList<int> topics; // indexes into HelpContents::pages()
};

class HelpContents
{
public:
    // Reads folder + "contents.xml" and the keywords of its pages. False,
    // with error() saying why, when the contents cannot be read.
    bool load(const QString &folder);
    QString error() const { return m_error; }

    QString folder() const { return m_folder; }
    QString title() const { return m_title; }
    const QList<HelpTopic> &tree() const { return m_tree; }
    // Every topic of the tree in reading order, without the books.
    const QList<HelpTopic> &pages() const { return m_pages; }
    // The keywords in the order of the index.
    const QList<HelpKeyword> &keywords() const { return m_keywords; }

    // The page (index into pages()) that a help context id opens in a window
    // of the class windowClass: a topic made for that window wins over one
    // made for any window. -1 when no topic has the id.
    int topicFor(int32_t HelpContextID, const QString &windowClass = QString()) const;
    // The page whose file (without anchor) is file, -1 when none.
    int topicOfFile(const QString &file) const;

private:
    QString m_folder;
    QString m_title;
    QString m_error;
    QList<HelpTopic> m_tree;
    QList<HelpTopic> m_pages;
    QList<HelpKeyword> m_keywords;
};
