#include "core/basis/IBDBnameUtils.h"
#include "core/basis/UGetShareInfo.h"
#include "system/Folders.h"
#include "system/NetworkNames.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace {

// Answers as a Windows network does: drives C: and D: are fixed, M: is mapped
// to \\PC2\Afdeling, PC1 shares Data as D:\Werk and PC2 shares Afdeling as
// E:\Gedeeld. `computer` is this computer's name.
class WindowsNetwork final : public sys::NetworkNames {
public:
    explicit WindowsNetwork(QString computer)
        : computer_(std::move(computer)) {
        sys::setNetworkNames(this);
    }
    ~WindowsNetwork() override { sys::setNetworkNames(nullptr); }

    DriveType driveType(const QString& root) override {
        const QString r = root.toUpper();
        if (r == "C:\\" || r == "D:\\") {
            return DriveType::Fixed;
        }
        if (r == "M:\\") {
            return DriveType::Remote;
        }
        return DriveType::NoRootFolder;
    }
    QString uncName(const QString& path) override {
        if (path.startsWith(QStringLiteral("M:"), Qt::CaseInsensitive)) {
            return QStringLiteral("\\\\PC2\\Afdeling") + path.mid(2);
        }
        return path;
    }
    QString fullUncName(const QString& path) override {
        // "\\server\" stays; "." and ".." folders after it are resolved.
        const QStringList parts = path.mid(2).split(QLatin1Char('\\'));
        QStringList out;
        for (const QString& p : parts) {
            if (p == "..") {
                if (out.size() > 2) {
                    out.removeLast();
                }
            } else if (p != ".") {
                out.append(p);
            }
        }
        return QStringLiteral("\\\\") + out.join(QLatin1Char('\\'));
    }
    int sharePath(const QString& server, const QString& share, QString& path) override {
        lastShareQuery = server + "|" + share;
        const QString key = (server.isEmpty() ? computer_ : server) + "\\" + share;
        static const std::map<QString, QString> shares = {
            {"PC1\\DATA", "D:\\Werk"},
            {"PC2\\AFDELING", "E:\\Gedeeld"},
        };
        const auto it = shares.find(key);
        if (it == shares.end()) {
            return 2310; // the share service's "share not found"
        }
        path = it->second;
        return 0;
    }
    QString computerName() override { return computer_; }
    bool hasNamedPipes() override { return true; }

    QString lastShareQuery;

private:
    QString computer_;
};

struct NameCase {
    const char* name;
    const char* computer; // nullptr: this system's own answers
    int kind;             // requested of the composer
    bool parsed;
    int parsedKind;
    const char* server;
    const char* share;
    const char* folder;
    const char* file;
    const char* local;
    const char* connection;
    int protocol;       // -1: not set
    const char* reason; // a part of the reason given, or nullptr for none
};

void check(const NameCase& c) {
    std::unique_ptr<WindowsNetwork> windows;
    if (c.computer != nullptr) {
        windows = std::make_unique<WindowsNetwork>(QString::fromUtf8(c.computer));
    }
    const QString name = QString::fromUtf8(c.name);
    SCOPED_TRACE(c.name);

    TDatabasenaamDelen delen;
    EXPECT_EQ(OntleedDatabasenaam(name, delen), c.parsed);
    EXPECT_EQ(delen.Soort, c.parsedKind);
    EXPECT_EQ(delen.Server, QString::fromUtf8(c.server));
    EXPECT_EQ(delen.Share, QString::fromUtf8(c.share));
    EXPECT_EQ(delen.Map, QString::fromUtf8(c.folder));
    EXPECT_EQ(delen.Bestand, QString::fromUtf8(c.file));
    EXPECT_EQ(delen.LokaalPad, QString::fromUtf8(c.local));

    QString server = QStringLiteral("passed in");
    std::uint8_t protocol = 99;
    QString reason;
    EXPECT_EQ(MaakDatabasenaam(name, server, protocol, static_cast<std::uint8_t>(c.kind), &reason),
              QString::fromUtf8(c.connection));
    EXPECT_EQ(server, QString::fromUtf8(c.server));
    EXPECT_EQ(protocol, c.protocol < 0 ? 99 : c.protocol);
    if (c.reason == nullptr) {
        EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
    } else {
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
    }
}

TEST(Databasenaam, WindowsNamesAsTheirNetworkAnswers) {
    const NameCase cases[] = {
        // A local file on a fixed disk.
        {"C:\\Data\\KV.KDB", "PC9", 2, true, 0, "", "", "C:\\Data", "KV.KDB", "C:\\Data\\KV.KDB",
         "C:\\Data\\KV.KDB", 3, nullptr},
        // A share of another computer, and the same name on that computer itself.
        {"\\\\PC1\\Data\\Sub\\KV.KDB", "PC9", 2, true, 4, "PC1", "Data", "Sub", "KV.KDB",
         "D:\\Werk\\Sub\\KV.KDB", "\\\\PC1\\D:\\Werk\\Sub\\KV.KDB", 2, nullptr},
        // On PC1 itself the file is local, but a name with a host goes to that host's
        // database server over TCP, never to the embedded engine.
        {"\\\\PC1\\Data\\Sub\\KV.KDB", "PC1", 2, true, 4, "", "Data", "Sub", "KV.KDB",
         "D:\\Werk\\Sub\\KV.KDB", "PC1:D:\\Werk\\Sub\\KV.KDB", 0, nullptr},
        {"\\\\pc1\\Data\\Sub\\KV.KDB", "PC1", 2, true, 4, "", "Data", "Sub", "KV.KDB",
         "D:\\Werk\\Sub\\KV.KDB", "pc1:D:\\Werk\\Sub\\KV.KDB", 0, nullptr},
        // TCP form asked for as named pipe or kept as TCP.
        {"srv:C:\\Data\\KV.KDB", "PC9", 2, true, 1, "srv", "", "C:\\Data", "KV.KDB",
         "C:\\Data\\KV.KDB", "\\\\srv\\C:\\Data\\KV.KDB", 2, nullptr},
        {"srv:C:\\Data\\KV.KDB", "PC9", 1, true, 1, "srv", "", "C:\\Data", "KV.KDB",
         "C:\\Data\\KV.KDB", "srv:C:\\Data\\KV.KDB", 0, nullptr},
        // localhost is this computer, reached through its server whatever the kind.
        {"localhost:C:\\Data\\KV.KDB", "PC9", 1, true, 1, "", "", "C:\\Data", "KV.KDB",
         "C:\\Data\\KV.KDB", "localhost:C:\\Data\\KV.KDB", 0, nullptr},
        {"localhost:C:\\Data\\KV.KDB", "PC9", 2, true, 1, "", "", "C:\\Data", "KV.KDB",
         "C:\\Data\\KV.KDB", "localhost:C:\\Data\\KV.KDB", 0, nullptr},
        // A relative name cannot be parsed.
        {"Data\\KV.KDB", "PC9", 2, false, 0, "", "", "", "", "", "", 3, "volledige naam"},
        // A file in the root of a drive: the parser's path doubles the backslash.
        {"C:\\KV.KDB", "PC9", 2, true, 0, "", "", "C:\\", "KV.KDB", "C:\\\\KV.KDB", "C:\\KV.KDB", 3,
         nullptr},
        // Named pipe with a drive, kept as found.
        {"\\\\srv\\C:\\Data\\KV.KDB", "PC9", 6, true, 2, "srv", "", "C:\\Data", "KV.KDB",
         "C:\\Data\\KV.KDB", "\\\\srv\\C:\\Data\\KV.KDB", 2, nullptr},
        // A mapped network drive resolves through its share.
        {"M:\\Plan\\KV.KDB", "PC9", 2, true, 0, "PC2", "Afdeling", "Plan", "KV.KDB",
         "E:\\Gedeeld\\Plan\\KV.KDB", "\\\\PC2\\E:\\Gedeeld\\Plan\\KV.KDB", 2, nullptr},
        // The share form, with a TCP and a named-pipe prefix; unfinished.
        {"PC1:\\!Data!\\Sub\\KV.KDB", "PC9", 6, true, 1, "PC1", "Data", "Sub", "KV.KDB",
         "D:\\Werk\\Sub\\KV.KDB", "PC1:D:\\Werk\\Sub\\KV.KDB", 0, nullptr},
        {"\\\\PC1\\!Data!\\KV.KDB", "PC9", 6, true, 2, "PC1", "Data", "", "KV.KDB",
         "D:\\Werk\\KV.KDB", "\\\\PC1\\D:\\Werk\\KV.KDB", 2, nullptr},
        {"PC1:\\!Data\\KV.KDB", "PC9", 6, false, 0, "", "", "", "", "", "", 3, "!\\"},
        // A share nobody offers, and an unknown drive.
        {"\\\\PC1\\Geheim\\KV.KDB", "PC9", 2, false, 4, "PC1", "Geheim", "", "KV.KDB", "",
         "\\\\PC1\\", 2, "Geheim"},
        {"Q:\\KV.KDB", "PC9", 2, false, 0, "", "", "", "", "", "", 3, "Station Q:"},
        // ".." in a UNC name is resolved first.
        {"\\\\PC1\\Data\\Sub\\..\\KV.KDB", "PC9", 2, true, 4, "PC1", "Data", "", "KV.KDB",
         "D:\\Werk\\KV.KDB", "\\\\PC1\\D:\\Werk\\KV.KDB", 2, nullptr},
        // Unchanged, and a kind no composer knows.
        {"whatever:name", "PC9", 5, true, 1, "whatever", "", "", "name", "\\name", "whatever:name",
         -1, nullptr},
        {"C:\\Data\\KV.KDB", "PC9", 7, true, 0, "", "", "C:\\Data", "KV.KDB", "C:\\Data\\KV.KDB",
         "", -1, nullptr},
    };
    for (const auto& c : cases) {
        check(c);
    }
}

TEST(Databasenaam, NamesOfThisSystem) {
    const QByteArray own = sys::computerName().toUtf8();
    const QByteArray ownName = own + ":/srv/kv.kdb";
    const NameCase cases[] = {
        {"/data/kv.kdb", nullptr, 2, true, 0, "", "", "/data", "kv.kdb", "/data/kv.kdb",
         "/data/kv.kdb", 3, nullptr},
        {"/kv.kdb", nullptr, 2, true, 0, "", "", "/", "kv.kdb", "/kv.kdb", "/kv.kdb", 3, nullptr},
        {"/home/an na/x@y:z.kdb", nullptr, 2, true, 0, "", "", "/home/an na", "x@y:z.kdb",
         "/home/an na/x@y:z.kdb", "/home/an na/x@y:z.kdb", 3, nullptr},
        {"dbhost:/srv/kv.kdb", nullptr, 2, true, 1, "dbhost", "", "/srv", "kv.kdb", "/srv/kv.kdb",
         "dbhost:/srv/kv.kdb", 0, nullptr},
        {"dbhost/3051:/srv/kv.kdb", nullptr, 2, true, 1, "dbhost/3051", "", "/srv", "kv.kdb",
         "/srv/kv.kdb", "dbhost/3051:/srv/kv.kdb", 0, nullptr},
        {"dbhost:C:\\Data\\KV.KDB", nullptr, 2, true, 1, "dbhost", "", "C:\\Data", "KV.KDB",
         "C:\\Data\\KV.KDB", "dbhost:C:\\Data\\KV.KDB", 0, nullptr},
        // This computer named as a host: its server over TCP, not the embedded engine.
        {"localhost:/srv/kv.kdb", nullptr, 2, true, 1, "", "", "/srv", "kv.kdb", "/srv/kv.kdb",
         "localhost:/srv/kv.kdb", 0, nullptr},
        {ownName.constData(), nullptr, 2, true, 1, "", "", "/srv", "kv.kdb", "/srv/kv.kdb",
         ownName.constData(), 0, nullptr},
        {"LocalHost/3051:/srv/kv.kdb", nullptr, 6, true, 1, "LocalHost/3051", "", "/srv", "kv.kdb",
         "/srv/kv.kdb", "LocalHost/3051:/srv/kv.kdb", 0, nullptr},
        // Windows-only forms say why they cannot work here.
        {"\\\\srv\\C:\\Data\\KV.KDB", nullptr, 2, true, 2, "srv", "", "C:\\Data", "KV.KDB",
         "C:\\Data\\KV.KDB", "", -1, "Named pipes"},
        {"\\\\PC1\\Data\\KV.KDB", nullptr, 2, false, 4, "PC1", "Data", "", "KV.KDB", "", "", -1,
         "Netwerkshares"},
        {"C:\\Data\\KV.KDB", nullptr, 2, false, 0, "", "", "", "", "", "", 3, "Station C:"},
        {"data/kv.kdb", nullptr, 2, false, 0, "", "", "", "", "", "", 3, "volledige naam"},
    };
    for (const auto& c : cases) {
        check(c);
    }
}

TEST(Databasenaam, EnkeleBackslashes) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"D:\\Werk\\\\KV.KDB", "D:\\Werk\\KV.KDB"}, {"\\\\PC1\\\\D:\\x", "\\\\PC1\\D:\\x"},
        {"\\\\\\\\PC1\\x", "\\\\PC1\\x"},           {"\\x", "\\x"},
        {"/data//kv.kdb", "/data//kv.kdb"},
    };
    for (const auto& c : cases) {
        QString t = QString::fromUtf8(c.in);
        EnkeleBackslashes(t);
        EXPECT_EQ(t, QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(Databasenaam, SharePadAsksInUpperCaseAndKeepsThePathOnFailure) {
    WindowsNetwork windows(QStringLiteral("PC9"));
    QString pad = QStringLiteral("unchanged");
    EXPECT_EQ(SharePad(QStringLiteral("pc1"), QStringLiteral("data"), pad), 0);
    EXPECT_EQ(windows.lastShareQuery, QStringLiteral("PC1|DATA"));
    EXPECT_EQ(pad, QStringLiteral("D:\\Werk"));
    pad = QStringLiteral("unchanged");
    EXPECT_EQ(SharePad(QStringLiteral("pc1"), QStringLiteral("nope"), pad), 2310);
    EXPECT_EQ(pad, QStringLiteral("unchanged"));
    EXPECT_EQ(Computernaam(), QStringLiteral("PC9"));
}

TEST(Databasenaam, ThisSystemHasNoShareService) {
    QString pad = QStringLiteral("unchanged");
    EXPECT_EQ(SharePad(QStringLiteral("PC1"), QStringLiteral("DATA"), pad),
              sys::NetworkNames::kNotSupported);
    EXPECT_EQ(pad, QStringLiteral("unchanged"));
}

} // namespace
