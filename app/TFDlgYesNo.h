#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The shared yes/no question. The caller writes its question into Label1, may
// choose the first focus, shows it modally and goes on only on the result 6 ("Ja").
class TFDlgYesNo final : public QDialog {
    Q_OBJECT
public:
    static constexpr int resultYes = 6;
    static constexpr int resultCancel = 2;

    explicit TFDlgYesNo(QWidget* parent);

    QLabel* Label1;
    QLabel* Icon;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The button that has the focus when the dialog shows, "Ja" at first; it stays
    // chosen for later questions until a caller chooses again.
    void setFirstFocus(QPushButton* button) { firstFocus_ = button; }

protected:
    void showEvent(QShowEvent* event) override;

public slots:
    // Escape and the close box answer "Nein".
    void reject() override;

private:
    void fitQuestion();

    QPushButton* firstFocus_;
};
