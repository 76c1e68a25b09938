#pragma once

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

// Radio buttons under a caption, in one or more columns (filled top to bottom), at most
// one of them chosen.
class TRadioGroep : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroep(const QString& titel, const QStringList& items, QWidget* parent = nullptr,
                int kolommen = 1);

    // The chosen item, -1 for none.
    int ItemIndex() const;
    // An index below -1 chooses none, one beyond the last item chooses the last.
    void ZetItemIndex(int index);

    QStringList Items() const;
    QRadioButton* Knop(int index) const;

private:
    QButtonGroup* groep_;
    std::vector<QRadioButton*> knoppen_;
};
