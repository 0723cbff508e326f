#pragma once

#include "controls/ColorConversion.h"

#include <QComboBox>
#include <array>

// A drop-down list of colour swatches without names: the sixteen standard colours,
// then one user entry that holds any other colour.
//
// ColorValue is the colour of the selected entry. Writing it selects the standard
// entry of that colour or, for any other colour, fills the user entry with it and
// selects that; writing the current value does nothing. OnChange is raised on every
// change, whether the user picked an entry or ColorValue was written; picking the
// user entry raises it even when that entry was already selected, so that its owner
// can offer another colour for it.
class ToColorCombo : public QComboBox {
    Q_OBJECT
public:
    static constexpr int standardCount = 16;
    static constexpr int userEntry = standardCount;
    static const std::array<TColor, standardCount> standardColors;

    explicit ToColorCombo(QWidget* parent = nullptr);

    TColor ColorValue() const { return value_; }
    void setColorValue(TColor color);
    // The colour the user entry holds (black at first). Writing it writes ColorValue.
    TColor ColorUser() const;
    void setColorUser(TColor color) { setColorValue(color); }
    bool isUserEntrySelected() const { return currentIndex() == userEntry; }

signals:
    void OnChange(ToColorCombo* Sender);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void entryPicked(int index);
    void setUserColor(TColor color);

    TColor value_ = Colors::clBlack;
};
