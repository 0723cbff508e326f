#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QPoint;
class QPushButton;
class QString;
class QSpinBox;
class QWidget;
class TColorDialog;
class TSpinFloatEdit;
class ToColorCombo;

// The controls of the settings dialog at their design places and sizes, with their
// texts, items and hints, the way a form designer's generated code would build
// them. Behaviour lives in TCfgDialog.
struct CfgDialogUi {
    static constexpr int clientWidth = 281;
    // The groups that features add (TCfgDialog::addGroup) stand one below the other
    // from a row below "Ton", across the dialog; the buttons follow the last of them.
    static constexpr int groupsTop = 150;
    static constexpr int groupLeft = 8;
    static constexpr int groupWidth = clientWidth - 2 * groupLeft;
    static constexpr int groupSpacing = 8;

    void setupUi(QDialog* CfgDialog);
    // The support address in the link, which is hidden without one.
    void showSupportAddress(const QString& address);
    // Puts the buttons at `top` and makes the dialog just tall enough for them.
    void placeButtons(QDialog* CfgDialog, int top);

    // A label as the dialog's own are made: as large as its text, at `place`.
    static QLabel* makeLabel(QWidget* parent, const QString& text, QPoint place);
    // No control is reached with the Tab key: Enter and Escape are the dialog's keys.
    static void keepOutOfTabOrder(QWidget* controls);

    QLabel *Label2, *Label1, *Label6, *Label10, *Label7;
    QComboBox *cbDigits, *cbPort, *cbAlg;
    TSpinFloatEdit* seWait;
    QSpinBox* seLaps;
    // The stored "Sound": a tone on START, SPLIT and STOPP.
    QCheckBox* cbTon;

    QGroupBox* GroupBox1;
    QLabel *Label4, *Label3, *Label5;
    ToColorCombo *cbColorFon, *cbColorCifra, *cbColorCifraF;

    // The support address, drawn as a link; hidden when there is none.
    QLabel* Label11;
    QPushButton *OKBtn, *CancelBtn;
    TColorDialog* ColorDialog1;

private:
    void setupLeftColumn(QDialog* CfgDialog);
    void setupColorGroup(QDialog* CfgDialog);
    void setupLinkAndButtons(QDialog* CfgDialog);
};
