/*
 * Keeps a combo box of colour swatches and one stored colour in step. The colours live as item
 * data under a single role, from which the delegate paints the open list and the pick handler
 * takes the chosen colour. A colour written by code first looks for its entry, while a pick by the
 * user already has one; both paths end by storing value_ and raising OnChange. The closed box
 * paints value_ itself, not the item data.
 */
#include "controls/ToColorCombo.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// addItem() files its user data under Qt::UserRole, so this role has to stay the same for the
// constructor's entries to be found.
constexpr int colorRole = Qt::UserRole;

TColor colorAt(const QComboBox& box, int index) {
    return box.itemData(index, colorRole).value<TColor>();
}

void paintSwatch(QPainter& painter, const QRect& place, TColor color) {
    // A one pixel outline reaches one pixel past the rectangle's width and height, so the right
    // and bottom give up one more. In a place 20 wide the swatch covers pixels 2 to 17 and leaves
    // two free on either side.
    const QRect swatch = place.adjusted(2, 2, -3, -3);
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Colors::toQColor(color));
    painter.drawRect(swatch);
    painter.restore();
}

// Draws each entry of the open list as a swatch over its whole width.
class SwatchDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // The style draws only the background and the selection or hover state; the swatch then
        // goes on top, one pixel further in, so that the highlight stays visible around it.
        background.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : nullptr;
        if (style != nullptr)
            style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        paintSwatch(*painter, option.rect.adjusted(1, 1, -1, -1),
                    index.data(colorRole).value<TColor>());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Entries have no text to give them height, so 18 pixels is the least; a taller hint is
        // kept.
        size.setHeight(std::max(size.height(), 18));
        return size;
    }
};

} // namespace

// The position here is also the entry's index in the box, which setColorValue relies on when it
// turns a found position into a selection.
const std::array<TColor, ToColorCombo::standardCount> ToColorCombo::standardColors = {
    Colors::rgb(0, 0, 0),       Colors::rgb(128, 0, 0),     Colors::rgb(0, 128, 0),
    Colors::rgb(128, 128, 0),   Colors::rgb(0, 0, 128),     Colors::rgb(128, 0, 128),
    Colors::rgb(0, 128, 128),   Colors::rgb(128, 128, 128), Colors::rgb(192, 192, 192),
    Colors::rgb(255, 0, 0),     Colors::rgb(0, 255, 0),     Colors::rgb(255, 255, 0),
    Colors::rgb(0, 0, 255),     Colors::rgb(255, 0, 255),   Colors::rgb(0, 255, 255),
    Colors::rgb(255, 255, 255),
};

ToColorCombo::ToColorCombo(QWidget* parent) : QComboBox(parent) {
    for (const TColor color : standardColors)
        addItem(QString(), QVariant::fromValue(color));
    // Added right after the standard colours, this entry gets index 16, which is userEntry.
    addItem(QString(), QVariant::fromValue(Colors::clBlack));
    setItemDelegate(new SwatchDelegate(this));
    setCurrentIndex(0);
    // activated comes from the user's choice and not from setCurrentIndex(), so setColorValue does
    // not raise OnChange twice.
    connect(this, &QComboBox::activated, this, &ToColorCombo::entryPicked);
}

TColor ToColorCombo::ColorUser() const {
    return colorAt(*this, userEntry);
}

void ToColorCombo::setColorValue(TColor color) {
    // The comparison is with the colour, not the entry: if the user entry is selected and holds
    // black, writing black leaves it selected.
    if (color == value_)
        return;
    // Red (255, 0, 0) is found at position 9 and selects entry 9; (1, 2, 3) is not found, so it
    // goes into entry 16. The user entry keeps its colour when a standard one is selected.
    const auto standard = std::find(standardColors.begin(), standardColors.end(), color);
    if (standard != standardColors.end()) {
        setCurrentIndex(static_cast<int>(standard - standardColors.begin()));
    } else {
        setUserColor(color);
        setCurrentIndex(userEntry);
    }
    value_ = color;
    emit OnChange(this);
}

// Takes the colour without going through setColorValue, whose search would move a picked user
// entry holding a standard colour to that colour's own entry.
void ToColorCombo::entryPicked(int index) {
    value_ = colorAt(*this, index);
    emit OnChange(this);
}

void ToColorCombo::setUserColor(TColor color) {
    setItemData(userEntry, QVariant::fromValue(color), colorRole);
}

// The closed box shows the chosen colour as one swatch instead of a text.
void ToColorCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    paintSwatch(painter, field, value_);
}
