#pragma once

#include "report/PreparedReport.h"
#include "report/Template.h"

#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace report {

class DataSource;
class Report;

// A name in upper or lower case. Names are asked for many times over while a
// report is prepared: the result goes into a buffer kept for the next name,
// without a new string each time.
const QString& asciiCase(const QString& name, bool toUpper, QString& buffer);

// Runs one preparation: walks the template and its sources, evaluates each
// band instance once and places it. A band instance that does not fit on the
// page moves to the next one as it is; one taller than a whole page is split,
// stretched memos between their lines.
class Preparer {
public:
    Preparer(const Report& report, const Template& templ);
    ~Preparer();

    PreparedReport run();

private:
    // An evaluated band instance: boxes relative to its top left.
    struct Instance {
        double heightMm = 0;
        std::vector<Box> boxes;
        // Per box: its wrapped lines when it may be split between them.
        std::vector<QStringList> lines;
        bool visible = true;
    };

    // What a name of the template is, worked out once per preparation: names
    // are asked for many times over, once for every box that shows them.
    struct Name {
        QString upper;  // for the prepare names of a band
        QString lower;  // for the report variables
        QString source; // "source.field": the source's name
        QString field;  // and the field's
        enum class System { None, Date, Time, PageNumber, TotalPages } system = System::None;
    };
    // `name` is always a string of the template itself: its address keys the cache of
    // resolved names, which holds for the whole preparation.
    const Name& resolved(const QString& name);
    QVariant value(const QString& name);
    bool test(const Condition& condition);
    Instance evaluate(const Band& band);
    void evaluateMemo(const Memo& memo, Instance& out);
    int styleFor(const Memo& memo, bool conditionalFill);
    const QFontMetricsF& metrics(int style);
    double lineHeightMm(int style);

    void walk(DataSource& source, const std::optional<Band>& header,
              const std::function<void(bool firstRow)>& row, const std::optional<Band>& footer);
    void runGroup(const Group& group);
    void runCrossTab(const CrossTab& crossTab);
    void runChildren(const Group& group);
    DataSource* sourceNamed(const QString& name) const;

    void place(Instance instance);
    void placeIfAny(const std::optional<Band>& band);
    void put(Instance& instance, double yMm);
    void openPage();
    void closePage();
    std::pair<Instance, Instance> split(Instance instance, double availMm);

    const Report& report_;
    const Template& templ_;
    PreparedReport out_;
    std::vector<DataSource*> scope_;    // innermost last
    QHash<QString, QVariant> prepared_; // prepare names of the band being evaluated
    QHash<const Memo*, int> styleCache_[2];
    // By the address of the name in the template, which outlives the preparation.
    std::unordered_map<const QString*, Name> names_;
    std::vector<std::unique_ptr<QFontMetricsF>> metrics_;
    Page page_;                       // the page being filled
    QHash<qint64, int> pictureIndex_; // by the image's cache key
    QString lastBreaks_;              // the last text with "\r" and that text normalised; holding
    QString lastNormalised_;          // it keeps its characters where they are, unchanged
    QString date_;
    QString time_;

    bool pageOpen_ = false;
    bool bodyEmpty_ = true;
    double y_ = 0;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
};

} // namespace report
