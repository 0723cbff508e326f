#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QSpinBox;
class TColorDialog;
class TSpinFloatEdit;
class ToColorCombo;

// The controls of the settings dialog at their design places and sizes, with their
// texts, items and hints, the way a form designer's generated code would build
// them. Behaviour lives in TCfgDialog.
struct CfgDialogUi {
    static constexpr int clientWidth = 281;
    // A row taller than the design for "Ton", and the live page's group below it, so
    // the buttons stay below every control.
    static constexpr int clientHeight = 291;
    static constexpr int buttonTop = 258;

    void setupUi(QDialog* CfgDialog);
    // The support address in the link, which is hidden without one.
    void showSupportAddress(const QString& address);

    QLabel *Label2, *Label1, *Label6, *Label10, *Label7;
    QComboBox *cbDigits, *cbPort, *cbAlg;
    TSpinFloatEdit* seWait;
    QSpinBox* seLaps;
    // The stored "Sound": a tone on START, SPLIT and STOPP.
    QCheckBox* cbTon;

    QGroupBox* GroupBox1;
    QLabel *Label4, *Label3, *Label5;
    ToColorCombo *cbColorFon, *cbColorCifra, *cbColorCifraF;

    // The live page on the local network: switched on with its port, and the address
    // it listens on (empty for every address); why the address is refused, in red.
    QGroupBox* GroupBoxWeb;
    QCheckBox* cbWeb;
    QLabel *LabelWebPort, *LabelWebAddress, *LabelWebProblem;
    QSpinBox* seWebPort;
    QLineEdit* edWebAddress;

    // The support address, drawn as a link; hidden when there is none.
    QLabel* Label11;
    QPushButton *OKBtn, *CancelBtn;
    TColorDialog* ColorDialog1;

private:
    void setupLeftColumn(QDialog* CfgDialog);
    void setupColorGroup(QDialog* CfgDialog);
    void setupWebGroup(QDialog* CfgDialog);
    void setupLinkAndButtons(QDialog* CfgDialog);
};
