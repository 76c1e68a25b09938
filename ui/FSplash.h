#pragma once

#include <QWidget>

class QLabel;

// The splash screen shown while the program starts: the product picture, the product name
// and the program's version.
class TFormSplash : public QWidget {
    Q_OBJECT
public:
    explicit TFormSplash(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label3;
    QLabel* Lversie;
};
