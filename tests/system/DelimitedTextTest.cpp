/*
 * Tests the semicolon-separated text used for stored lists of database names. It covers round
 * trips through toDelimitedText and fromDelimitedText, tolerant reading of text written elsewhere,
 * and addRecentEntry, which puts a name first and trims the list to a character cap.
 */
#include "system/DelimitedText.h"

#include <gtest/gtest.h>

namespace {

TEST(DelimitedText, ListsRoundTripWithQuotes) {
    // An entry with a blank, semicolon, quote or tab is quoted and inner quotes are doubled; plain
    // paths, Windows backslash paths too, stay bare.
    const struct {
        QStringList list;
        QString text;
    } cases[] = {
        {{}, QString()},
        {{"/data/kv.kdb"}, "/data/kv.kdb"},
        {{"/a.kdb", "srv:/b.kdb"}, "/a.kdb;srv:/b.kdb"},
        {{"/home/an na/KV.kdb", "/x.kdb"}, "\"/home/an na/KV.kdb\";/x.kdb"},
        {{"/a;b.kdb"}, "\"/a;b.kdb\""},
        {{"/say \"hi\".kdb"}, "\"/say \"\"hi\"\".kdb\""},
        {{"/tab\there.kdb"}, "\"/tab\there.kdb\""},
        {{"C:\\Data\\KV.KDB", "\\\\PC1\\Data\\KV.KDB"}, "C:\\Data\\KV.KDB;\\\\PC1\\Data\\KV.KDB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sys::toDelimitedText(c.list), c.text);
        EXPECT_EQ(sys::fromDelimitedText(c.text), c.list) << c.text.toStdString();
    }
}

TEST(DelimitedText, ReadsWhatOthersWrote) {
    // Blanks around entries are trimmed, empty fields kept, text after a closing quote joins the
    // entry, and an unclosed quote runs to the end.
    const struct {
        QString text;
        QStringList list;
    } cases[] = {
        // One plain name with a blank, as the conversion program writes it.
        {"/home/an na/KV.kdb", {"/home/an na/KV.kdb"}},
        {" /a.kdb ; /b.kdb ", {"/a.kdb", "/b.kdb"}},
        {"/a.kdb;;/b.kdb;", {"/a.kdb", "", "/b.kdb", ""}},
        {"\"/a b\"c;/d", {"/a bc", "/d"}},
        {"\"unfinished", {"unfinished"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sys::fromDelimitedText(c.text), c.list) << c.text.toStdString();
    }
}

TEST(DelimitedText, RecentEntriesMoveToTheTop) {
    // Empty entries are dropped once a name is added, and an empty name leaves the list as it was.
    const struct {
        QStringList before;
        QString name;
        QStringList after;
    } cases[] = {
        {{}, "/a", {"/a"}},
        {{"/a", "/b", "/c"}, "/c", {"/c", "/a", "/b"}},
        {{"/a", "/b"}, "/a", {"/a", "/b"}},
        {{"/a", "/b"}, "/n", {"/n", "/a", "/b"}},
        {{"/a", "", "/b", ""}, "/b", {"/b", "/a"}},
        {{"/a"}, "", {"/a"}},
    };
    // Each case is copied, not referenced, because addRecentEntry changes the list in place.
    for (auto c : cases) {
        sys::addRecentEntry(c.before, c.name, 2040);
        EXPECT_EQ(c.before, c.after) << c.name.toStdString();
    }
}

TEST(DelimitedText, RecentListKeepsWithinTheCap) {
    // 30 names of 100 characters, each quoted for its blank: 102 + 1 per entry.
    QStringList list;
    for (int i = 0; i < 30; ++i) {
        list.append(QStringLiteral("/data/naam met blank %1/").arg(i, 2, 10, QLatin1Char('0')) +
                    QString(100 - 24, QLatin1Char('x')));
        // The prefix is 24 characters, so 76 x's make each name exactly 100.
        ASSERT_EQ(list.back().size(), 100);
    }
    const QString newest = QStringLiteral("/nieuw.kdb");
    sys::addRecentEntry(list, newest, 2040);
    const QString text = sys::toDelimitedText(list);
    EXPECT_LE(text.size(), 2040);
    EXPECT_EQ(list.front(), newest);
    // 10 + 1 + 19 * 103 = 1968; one more entry would pass the cap.
    EXPECT_EQ(list.size(), 20);
    // The newest plus old entries 0 to 18 fit, so number 18 comes last and the eleven from 19 to
    // 29 are dropped.
    EXPECT_TRUE(list.back().startsWith(QStringLiteral("/data/naam met blank 18/")));
    EXPECT_EQ(sys::fromDelimitedText(text), list);
}

} // namespace
