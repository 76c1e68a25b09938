#pragma once

#include <QProcess>
#include <QString>

namespace testutils {

// Another program that holds a database file open with the engine in its own process (the
// engine's isql), as a second KVSA would, until the object goes.
class AnderProgramma {
public:
    // Returns once the file is open in the other process; `open()` says whether it is.
    explicit AnderProgramma(const QString& database);
    ~AnderProgramma();
    AnderProgramma(const AnderProgramma&) = delete;
    AnderProgramma& operator=(const AnderProgramma&) = delete;

    bool open() const { return open_; }
    // Why the file did not open, for the test's message.
    QString fout() const { return fout_; }

private:
    QProcess isql_;
    bool open_ = false;
    QString fout_;
};

} // namespace testutils
