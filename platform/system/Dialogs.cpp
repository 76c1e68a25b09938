#include "Dialogs.h"

#include <QStringList>
#include <QtGlobal>

#include <cstdio>

namespace sys {
namespace {

// Where nobody can answer: the message is written out at once and the answer is the one
// that changes nothing, Cancel or No where offered. Without a screen service installed the
// message goes to the log; while the program runs unattended (it ends on a signal) straight
// to standard error.
class QuietDialogs final : public Dialogs {
public:
    explicit QuietDialogs(bool toStandardError)
        : toStandardError_(toStandardError) {}
    Button messageDlg(const QString& text, MessageKind, Buttons buttons, int) override {
        return write(text, buttons);
    }
    Button messageBox(const QString& text, const QString&, Buttons buttons, MessageKind) override {
        return write(text, buttons);
    }
    void showMessage(const QString& text) override { write(text, Button::Ok); }
    std::optional<QString> openFileName(const QString&, const QString&, const QString&,
                                        int) override {
        return std::nullopt;
    }
    std::optional<QString> saveFileName(const QString&, const QString&, const QString&,
                                        const QString&, Overwrite) override {
        return std::nullopt;
    }
    void beep() override {}

private:
    Button write(const QString& text, Buttons buttons) const {
        if (toStandardError_) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            std::fflush(stderr);
        } else {
            qWarning("%s", qUtf8Printable(text));
        }
        for (const Button b : {Button::Cancel, Button::No, Button::Abort, Button::Ok}) {
            if (buttons.testFlag(b)) {
                return b;
            }
        }
        return Button::None;
    }

    bool toStandardError_;
};

bool g_unattended = false;
Dialogs* g_standard = nullptr;    // not owned
Dialogs* g_replacement = nullptr; // not owned

} // namespace

Dialogs& dialogs() {
    if (g_unattended) {
        static QuietDialogs unattended(true);
        return unattended;
    }
    if (g_replacement != nullptr) {
        return *g_replacement;
    }
    if (g_standard != nullptr) {
        return *g_standard;
    }
    static QuietDialogs logged(false);
    return logged;
}

void setStandardDialogs(Dialogs* standard) {
    g_standard = standard;
}

std::optional<QString> Dialogs::chooseFolder(const QString& /*caption*/, const QString& /*dir*/,
                                             bool /*allowCreate*/) {
    return std::nullopt;
}

void setUnattended(bool on) {
    g_unattended = on;
}

bool unattended() {
    return g_unattended;
}

void setDialogs(Dialogs* replacement) {
    g_replacement = replacement;
}

QString qtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (!description.contains(patterns)) {
            description += QStringLiteral(" (") + patterns + QLatin1Char(')');
        }
        result.append(description);
    }
    return result.join(QStringLiteral(";;"));
}

} // namespace sys
