#include "Dialogs.h"

#include <QStringList>
#include <QtGlobal>

#include <cstdio>

namespace sys {
namespace {

// Where no window can ask (no screen service installed): the message goes to the log and
// the answer is the one that changes nothing, Cancel or No where offered.
class LoggedDialogs final : public Dialogs {
public:
    Button messageDlg(const QString& text, MessageKind, Buttons buttons, int) override {
        return log(text, buttons);
    }
    Button messageBox(const QString& text, const QString&, Buttons buttons, MessageKind) override {
        return log(text, buttons);
    }
    void showMessage(const QString& text) override { log(text, Button::Ok); }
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
    static Button log(const QString& text, Buttons buttons) {
        qWarning("%s", qUtf8Printable(text));
        for (const Button b : {Button::Cancel, Button::No, Button::Abort, Button::Ok}) {
            if (buttons.testFlag(b)) {
                return b;
            }
        }
        return Button::None;
    }
};

// Nobody to answer: every message is written to standard error at once, every question gets
// the answer that changes nothing.
class UnattendedDialogs final : public Dialogs {
public:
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
    static Button write(const QString& text, Buttons buttons) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
        for (const Button b : {Button::Cancel, Button::No, Button::Abort, Button::Ok}) {
            if (buttons.testFlag(b)) {
                return b;
            }
        }
        return Button::None;
    }
};

bool g_unattended = false;
Dialogs* g_standard = nullptr;    // not owned
Dialogs* g_replacement = nullptr; // not owned

} // namespace

Dialogs& dialogs() {
    if (g_unattended) {
        static UnattendedDialogs unattended;
        return unattended;
    }
    if (g_replacement != nullptr) {
        return *g_replacement;
    }
    if (g_standard != nullptr) {
        return *g_standard;
    }
    static LoggedDialogs logged;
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
